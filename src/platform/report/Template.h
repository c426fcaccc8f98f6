// Report templates: our own text format (JSON), read from the template folders of the program
// folder. A template names the query or view it reads, the page, and bands of items placed in
// twips (1/1440 inch):
//
//   { "format": 1,
//     "page": { "size": "Letter", "orientation": "landscape", "margins": [720, 0, 360, 0] },
//     "data": { "source": "TempPrint1095C", "orderBy": ["R_LNAME"] },
//     "groups": [ { "field": "PERSID" } ],            -- bands GH1 and GF1
//     "sections": [ { "name": "GH1", "height": 360 },
//                   { "name": "detail", "height": 11400, "items": [ ... ] },
//                   { "name": "GF1", "height": 360, "newPageAfter": true } ] }
//
// Items: "text" (fixed text and "{COLUMN}" or "{COLUMN:format}" placeholders of the row), "field"
// (one column), "line", "box" (frame and/or shaded fill), "check" (a mark drawn for a column's
// value), "repeat" (its items once per step, "${var}" replaced, shifted by dx/dy) and "include"
// (the items of a shared part in the Reports folder). Items carry a layer: "form" for what the
// blank-paper forms draw of the printed form itself, "data" for the rest; a template that extends
// another may keep only some layers (the pre-printed forms keep the data).
//
// A text never loses characters to its box: one that is too wide is drawn smaller, down to a
// legible minimum (Renderer.h), or on two lines where the box is tall enough (see the renderer). A text item
// with "grow": true instead breaks into as many lines as it needs and makes its band taller (the
// columns of list reports). "label" names the box in messages; without it the box is named by the
// caption the form prints over it (even where the form layer itself is not printed).
#pragma once
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

constexpr int kTwipsPerInch = 1440;

enum class ItemKind { Text, Line, Box, Check };

struct Item {
    ItemKind kind = ItemKind::Text;
    int x = 0, y = 0, w = 0, h = 0;        // twips, from the band's top-left corner; a line ends at x+w, y+h
    QString text;                          // text with placeholders; for a check, the column
    QString family = QStringLiteral("DejaVu Sans");
    double size = 8;                       // points
    double scale = 1;                      // of the part it comes from (a form drawn smaller)
    bool bold = false, italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;                     // break into lines within the box (else one line)
    bool grow = false;                     // break into lines as needed, the band growing with them
    int lineWidth = 0;                     // twips; 0 draws no frame (box) or a hairline (line)
    QColor color = Qt::black;
    QColor fill;                           // invalid: no fill
    QString layer = QStringLiteral("data");
    QString mark = QStringLiteral("X");    // check: the mark drawn
    QString label;                         // the box as a reader knows it ("1 Name of employee")
};

struct Section {
    QString name;                          // reportHeader, pageHeader, GH1.., detail, GF1.., pageFooter, reportFooter
    int height = 0;                        // minimum height, twips
    bool newPageBefore = false;
    bool newPageAfter = false;
    std::vector<Item> items;
};

struct Group {
    QString field;                         // a new group starts where this column's value changes
                                           // (several columns: "PERSID,ID_CLIENT"; "#ROW": each row)
};

struct Template {
    QString path;                          // the file it was read from
    QString description;
    int pageWidth = 12240, pageHeight = 15840; // twips, after orientation
    bool landscape = false;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    QString source;                        // the query or view read
    QStringList orderBy;                   // columns, "-" in front for descending
    QString lookupSource;                  // another query read for each row, matched by lookupKeys
    QStringList lookupKeys;
    std::vector<Group> groups;
    std::vector<Section> sections;         // in the order given

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
};

// Finds a file by name in a folder, ignoring letter case in the file name and in the last folder
// name; backslashes count as slashes. Empty when there is none.
QString FindFileIgnoringCase(const QString& path);

// Values a run gives a template's "${var}"s, over the template's own.
using TemplateVars = QHash<QString, QString>;

// Reads a template; throws ReportError 9 when the file does not exist and 20525 when it is not a
// valid template (the text says where). Shared parts and base templates are looked up in the
// folder "Reports" beside the template's folder.
Template LoadTemplate(const QString& path, const TemplateVars& vars = {});
// Reads a template from text; partsFolder is where "include" and "extends" look.
Template ParseTemplate(const QByteArray& json, const QString& partsFolder, const QString& pathForMessages,
                       const TemplateVars& vars = {});

} // namespace report
