// Text routines of the e-file side: the clean-up of a web-service answer before its phrases are
// looked for.
#pragma once
#include <QString>

// The text with every occurrence of these 21 characters removed (exact comparison):
//   "  $  <  >  |  *  `  !  @  %  ^  (  {  [  )  }  ]  +  #  _  and the backslash.
// Everything else stays in its order: letters, digits, blanks, line breaks, and the punctuation
// : , . / - = & ? ' ; ~. Any length of text is handled.
QString StripSpecialChars(const QString& text);
