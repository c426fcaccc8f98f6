#include "import/FrmImportTextFile.h"
#include "app/MainWindowParts.h"
#include "data/Conversions.h"
#include "data/DBObj.h"
#include "data/DatabaseFile.h"
#include "data/Services.h"
#include "import/LoadTextFile.h"
#include "import/StagingCopy.h"
#include "import/frmDataImportPrep.h"
#include "import/modImportDataFile.h"
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>

namespace {

const QString kWizardTitle = QStringLiteral("Text Import Wizard");
const QString kNone = QStringLiteral("{none}");
constexpr int kMaxPreviewColumns = 27;
constexpr int kPreviewLinesRead = 25;
const QColor kPageColor(0xF0, 0xF0, 0xF0);

const QStringList& Delimiters()
{
    static const QStringList d{QStringLiteral("\t"), QStringLiteral(";"), QStringLiteral(","), QStringLiteral(" ")};
    return d;
}

bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Whether two paths name the same file.
bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The columns of the form whose staging table is named, or none for any other table.
const std::vector<import_staging::StagingColumn>* StagingColumnsOf(const QString& table)
{
    const QString name = table.trimmed();
    if (name.compare(StagingTableOf(QStringLiteral("1095C")), Qt::CaseInsensitive) == 0)
        return &import_staging::Columns1095C();
    if (name.compare(StagingTableOf(QStringLiteral("1095B")), Qt::CaseInsensitive) == 0)
        return &import_staging::Columns1095B();
    return nullptr;
}

QStringList NamesOf(const std::vector<import_staging::StagingColumn>& columns)
{
    QStringList names;
    for (const import_staging::StagingColumn& c : columns)
        names << c.name;
    return names;
}

// Whether a record is a heading line of the names given: each of its values the name in that
// place, in any letter case, and nothing after them but empty values.
bool IsHeadingLine(const QStringList& values, const QStringList& names)
{
    if (values.size() < names.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (i < names.size() ? values[i].compare(names[i], Qt::CaseInsensitive) != 0 : !values[i].isEmpty())
            return false;
    return true;
}

// How a text file of a form's forms is laid out. A file saved from the form's import template holds
// the template's columns in their order; a file may also hold the staging table's columns in the
// table's order. The two differ for the 1095-B, whose table has SHOP_ID and the issuer's columns
// that the template does not: a heading line of either tells them apart, else the number of values
// of the longest line does, and a file that matches neither is refused before anything is stored.
// The heading line of either order is never a form, whether or not the first row was said to hold
// field names: stored, it would be listed as a form that fails every check.
text_import::FileLayout ChooseFormLayout(const QString& formCode, const QString& path, bool firstRowNames,
                                         const text_import::FileSurvey& survey)
{
    const auto& columns = formCode == QLatin1String("1095B") ? import_staging::Columns1095B() : import_staging::Columns1095C();
    const QStringList templateOrder = import_staging::TemplateColumnNames(columns);
    const QStringList tableOrder = NamesOf(columns);
    const bool oneOrder = templateOrder == tableOrder;
    const auto templateHeading = [templateOrder](const QStringList& values) { return IsHeadingLine(values, templateOrder); };
    const auto tableHeading = [tableOrder](const QStringList& values) {
        return IsHeadingLine(values, tableOrder) || IsHeadingLine(values, tableOrder + QStringList{QStringLiteral("COMPFEDID")});
    };
    text_import::FileLayout layout;
    // Files put together (two exports in one) bring their headings, and the template's note below
    // its heading as a spreadsheet saves it, mid-file too: none of them is a form.
    layout.passOver = [templateHeading, tableHeading](const QStringList& values) {
        if (templateHeading(values) || tableHeading(values))
            return true;
        if (values.isEmpty() || values.first().trimmed() != import_staging::TemplateNote())
            return false;
        return std::all_of(values.begin() + 1, values.end(), [](const QString& v) { return v.trimmed().isEmpty(); });
    };
    if (templateHeading(survey.first)) {
        layout.skipFirst = true;
        if (!oneOrder)
            layout.fields = templateOrder;
        return layout;
    }
    if (tableHeading(survey.first)) {
        layout.skipFirst = true;
        return layout;
    }
    if (oneOrder)
        return layout;
    int widest = survey.widestAfterFirst;
    if (!firstRowNames)
        widest = std::max(widest, static_cast<int>(survey.first.size()));
    // The leading columns that both orders share: a file of no more values reads the same either way.
    qsizetype shared = 0;
    while (shared < templateOrder.size() && templateOrder[shared] == tableOrder[shared])
        ++shared;
    if (widest == templateOrder.size()) {
        layout.fields = templateOrder;
    } else if (widest == tableOrder.size() || widest == tableOrder.size() + 1) {
        // The table's order, its company id after the last column as the table has it.
    } else if (widest > shared) {
        QStringList extra;
        for (const QString& name : tableOrder)
            if (!templateOrder.contains(name))
                extra << name;
        const QString last = extra.takeLast();
        const QString form = formCode.left(4) + QLatin1Char('-') + formCode.mid(4);
        // One pass over the message: a path may hold a '%'.
        layout.refusal = QStringLiteral("The longest line of the file %1 holds %2 values. A %3 text file holds one form per line: either the %4 "
                                        "values of the %3 import template in the order of its columns, %5 to %6, as Get Template writes them, "
                                        "or the %7 values of the table %8 in its order, which also holds %9 and %10. Nothing was imported.")
                             .arg(path, QString::number(widest), form, QString::number(templateOrder.size()), templateOrder.first(),
                                  templateOrder.last(), QString::number(tableOrder.size()), StagingTableOf(formCode),
                                  extra.join(QStringLiteral(", ")), last);
    }
    return layout;
}

} // namespace

QString CleanFieldName(const QString& name)
{
    QString out;
    for (QChar c : name)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
    if (!out.isEmpty() && out[0].isDigit())
        return QString();
    return out;
}

QString ShortPathText(const QString& path)
{
    if (path.size() <= 25)
        return path;
    const qsizetype slash = path.indexOf(QLatin1Char('/'), 19);
    if (slash < 0)
        return path;
    return path.left(slash + 1) + QStringLiteral(".../") + QFileInfo(path).fileName();
}

FrmImportTextFile* FrmImportTextFileForm() { return ui::Forms::Get<FrmImportTextFile>(); }

FrmImportTextFile::FrmImportTextFile() : ui::Form(QStringLiteral("FrmImportTextFile"))
{
    SetCaption(kWizardTitle);
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(9360, 6600);

    auto label = [](ui::Container* parent, const char* name, const QString& caption, int left, int top, int width, int height = 255) {
        auto* l = new ui::Label(parent, QString::fromLatin1(name), caption);
        l->Move(left, top, width, height);
        return l;
    };

    picHeader = new ui::PictureBox(this, QStringLiteral("picHeader"));
    picHeader->Move(0, 0, 9360, 720);
    picHeader->SetBackColor(Qt::white);
    Image1 = new ui::Image(picHeader, QStringLiteral("Image1"));
    Image1->Move(120, 120, 480, 480);
    lblHeader = label(picHeader, "lblHeader", QStringLiteral("Choose a Data Source and Destination"), 720, 240, 8400, 300);
    lblHeader->SetFontBold(true);
    lblHeader->SetBackColor(Qt::white);

    for (int i = 0; i < 4; ++i) {
        auto* p = new ui::PictureBox(this, QStringLiteral("picWizard"));
        p->SetIndex(i);
        p->Move(0, 780, 9360, 5100);
        p->SetBorderStyle(0);
        p->SetVisible(i == 0);
        picWizard[static_cast<size_t>(i)] = p;
    }

    // Page 0: the welcome.
    ui::PictureBox* p0 = picWizard[0];
    lblWelcomeTitle = label(p0, "lblWelcomeTitle", kWizardTitle, 480, 600, 8400, 480);
    lblWelcomeTitle->SetFontSize(16);
    lblWelcomeTitle->SetFontBold(true);
    lblWelcome = label(p0, "lblWelcome", QStringLiteral("Please click on the Next button to begin the Text Import Wizard."), 480, 1440, 8400);

    // Page 1: source and target.
    ui::PictureBox* p1 = picWizard[1];
    lblFrom = label(p1, "lblFrom", QStringLiteral("Import &From:"), 480, 600, 1500);
    txtFrom = new ui::TextBox(p1, QStringLiteral("txtFrom"));
    txtFrom->Move(2040, 570, 6120, 315);
    cmdFrom = new ui::CommandButton(p1, QStringLiteral("cmdFrom"), QStringLiteral("..."));
    cmdFrom->Move(8280, 570, 495, 315);
    lblTo = label(p1, "lblTo", QStringLiteral("Import &To:"), 480, 1200, 1500);
    txtTo = new ui::TextBox(p1, QStringLiteral("txtTo"));
    txtTo->Move(2040, 1170, 6120, 315);
    cmdTo = new ui::CommandButton(p1, QStringLiteral("cmdTo"), QStringLiteral("..."));
    cmdTo->Move(8280, 1170, 495, 315);

    // Page 2: delimiter, qualifier, first row, preview, field options.
    ui::PictureBox* p2 = picWizard[2];
    fraDelimiter = new ui::Frame(p2, QStringLiteral("fraDelimiter"), QStringLiteral("Choose the delimiter that seperates your fields:"));
    fraDelimiter->Move(120, 60, 9120, 735);
    const char* captions[] = {"&Tab", "S&emicolon", "&Comma", "&Space", "&Other"};
    for (int i = 0; i < 5; ++i) {
        auto* o = new ui::OptionButton(fraDelimiter, QStringLiteral("optDelimiter"), QString::fromLatin1(captions[i]));
        o->SetIndex(i);
        o->Move(240 + i * 1500, 330, 1380, 285);
        o->OnClick = [this, i] { optDelimiter_Click(i); };
        optDelimiter[static_cast<size_t>(i)] = o;
    }
    txtOther = new ui::TextBox(fraDelimiter, QStringLiteral("txtOther"));
    txtOther->Move(7740, 300, 600, 315);
    lblQualifier = label(p2, "lblQualifier", QStringLiteral("Text Qualifier"), 120, 930, 1400);
    cboQualifier = new ui::ComboBox(p2, QStringLiteral("cboQualifier"), ui::vbComboDropdownList);
    cboQualifier->Move(1560, 900, 1200, 315);
    chkFirstRow = new ui::CheckBox(p2, QStringLiteral("chkFirstRow"), QStringLiteral("&First Row Contains Field Names"));
    chkFirstRow->Move(3240, 915, 3600, 285);
    flxPreview = new ui::Grid(p2, QStringLiteral("flxPreview"));
    flxPreview->Move(120, 1320, 9120, 2700);
    flxPreview->SetFixedCols(0);
    fraFieldOptions = new ui::Frame(p2, QStringLiteral("fraFieldOptions"), QStringLiteral("Field Options"));
    fraFieldOptions->Move(120, 4110, 9120, 855);
    lblField = label(fraFieldOptions, "lblField", QStringLiteral("Field Name:"), 240, 390, 1100);
    txtField = new ui::TextBox(fraFieldOptions, QStringLiteral("txtField"));
    txtField->Move(1380, 360, 3300, 315);
    lblType = label(fraFieldOptions, "lblType", QStringLiteral("Data Type:"), 5040, 390, 1000);
    cboType = new ui::ComboBox(fraFieldOptions, QStringLiteral("cboType"));
    cboType->Move(6120, 360, 2400, 315);

    // Page 3: the table and the run.
    ui::PictureBox* p3 = picWizard[3];
    lblName = label(p3, "lblName", QStringLiteral("Table Name:"), 480, 630, 1500);
    txtName = new ui::ComboBox(p3, QStringLiteral("txtName"));
    txtName->Move(2040, 600, 4200, 315);
    chkFix = new ui::CheckBox(p3, QStringLiteral("chkFix"), QStringLiteral("Automatically Fix Invalid Field Name"));
    chkFix->Move(2040, 1140, 4800, 285);
    lblPercent = label(p3, "lblPercent", QString(), 2040, 1800, 4800);

    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new ui::CommandButton(this, QString::fromLatin1(name), caption);
        b->Move(left, 6060, 1695, 405);
        return b;
    };
    cmdPrevious = button("cmdPrevious", QStringLiteral("&Previous"), 1920);
    cmdNext = button("cmdNext", QStringLiteral("&Next"), 3780);
    cmdFinish = button("cmdFinish", QStringLiteral("&Process"), 5640);
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"), 7500);
    cmdNext->SetDefault(true);   // Enter goes on to the next step
    cmdCancel->SetCancel(true);  // Esc asks to cancel the wizard

    for (ui::PictureBox* p : picWizard)
        p->SetBackColor(kPageColor);
    for (ui::Control* c : {static_cast<ui::Control*>(lblWelcomeTitle), static_cast<ui::Control*>(lblWelcome),
                           static_cast<ui::Control*>(lblFrom), static_cast<ui::Control*>(lblTo),
                           static_cast<ui::Control*>(lblQualifier), static_cast<ui::Control*>(lblName),
                           static_cast<ui::Control*>(lblPercent), static_cast<ui::Control*>(chkFirstRow),
                           static_cast<ui::Control*>(chkFix)})
        c->SetBackColor(kPageColor);

    OnLoad = [this] { Form_Load(); };
    // While a load runs the wizard stays; otherwise its close box closes it without a question.
    OnQueryUnload = [this](int& cancel, int) {
        if (loading_)
            cancel = 1;
    };
    cmdNext->OnClick = [this] { cmdNext_Click(); };
    cmdPrevious->OnClick = [this] { cmdPrevious_Click(); };
    cmdCancel->OnClick = [this] { cmdCancel_Click(); };
    cmdFinish->OnClick = [this] { cmdFinish_Click(); };
    cmdFrom->OnClick = [this] { cmdFrom_Click(); };
    cmdTo->OnClick = [this] { cmdTo_Click(); };
    txtFrom->OnChange = [this] { CheckSourceAndTarget(); };
    txtTo->OnChange = [this] { CheckSourceAndTarget(); };
    txtFrom->OnLostFocus = [this] {
        if (!txtFrom->Text().contains(QStringLiteral("...")))
            textPath_ = txtFrom->Text();
    };
    txtTo->OnLostFocus = [this] {
        if (!txtTo->Text().contains(QStringLiteral("...")))
            dbPath_ = txtTo->Text();
    };
    txtOther->OnChange = [this] {
        if (!filling_)
            PreviewTextFile(txtOther->Text());
    };
    chkFirstRow->OnClick = [this] { optDelimiter_Click(delimiterChoice_); };
    flxPreview->OnClick = [this] { flxPreview_Click(); };
    txtField->OnChange = [this] { txtField_Change(); };
    txtField->OnLostFocus = [this] { namesEdited_ = true; };
    cboType->OnClick = [this] { RecordColumnType(); };
    cboType->OnChange = [this] { RecordColumnType(); };
}

QStringList FrmImportTextFile::ColumnNames() const
{
    QStringList names;
    for (const Column& c : columns_)
        names << c.name;
    return names;
}

void FrmImportTextFile::Form_Load()
{
    flxPreview->SetRows(1);
    flxPreview->SetCols(0);
    cboQualifier->Clear();
    cboQualifier->AddItem(QStringLiteral("\""));
    cboQualifier->AddItem(kNone);
    cboQualifier->SetListIndex(1);
    cboType->Clear();
    for (const char* t : {"DOUBLE", "NUMBER", "TEXT", "MEMO", "DATE/TIME", "CURRENCY", "AUTONUMBER", "YES/NO"})
        cboType->AddItem(QString::fromLatin1(t));
    cboType->SetText(QStringLiteral("TEXT"));
    cmdPrevious->SetEnabled(false);
    cmdFinish->SetEnabled(false);
    cmdNext->SetEnabled(true);
    picHeader->SetVisible(true);
    ShowPage(0);

    filling_ = true;
    textPath_ = gImportFilePath;
    dbPath_ = gDatabase().GetDBName();
    txtFrom->SetText(ShortPathText(textPath_));
    txtTo->SetText(ShortPathText(dbPath_));
    txtName->Clear();
    if (!gImportTableName.isEmpty())
        txtName->AddItem(gImportTableName);
    txtName->SetText(gImportTableName);
    filling_ = false;
    cmdNext->SetEnabled(true);
    cmdFinish->SetEnabled(false);
    CenterInMainWindow(*this);
}

void FrmImportTextFile::ShowPage(int page)
{
    for (size_t i = 0; i < picWizard.size(); ++i)
        picWizard[i]->SetVisible(static_cast<int>(i) == page);
    page_ = page;
}

void FrmImportTextFile::ShowPageHeader()
{
    switch (page_) {
    case 1:
        lblHeader->SetCaption(QStringLiteral("Choose a Data Source and Destination"));
        txtFrom->SetFocus();
        break;
    case 2:
        lblHeader->SetCaption(QStringLiteral("Specify Field Information"));
        if (!namesEdited_)
            optDelimiter_Click(delimiterChoice_);
        if (page_ == 2 && flxPreview->Visible())
            flxPreview->SetFocus();
        break;
    case 3:
        lblHeader->SetCaption(QStringLiteral("Finished!"));
        txtName->SetFocus();
        txtName->SetSelStart(0);
        txtName->SetSelLength(static_cast<int>(txtName->Text().size()));
        break;
    default:
        break;
    }
}

void FrmImportTextFile::cmdNext_Click()
{
    if (page_ == 0) {
        cmdNext->SetEnabled(false);
        CheckSourceAndTarget();
        if (!cmdNext->Enabled())
            return;
    }
    cmdPrevious->SetEnabled(true);
    const int next = std::min(3, page_ + 1);
    if (next == 3)
        cmdNext->SetEnabled(false);
    ShowPage(next);
    picHeader->SetVisible(true);
    ShowPageHeader();
    if (page_ == 3)
        cmdFinish->SetEnabled(true);
}

void FrmImportTextFile::cmdPrevious_Click()
{
    cmdNext->SetEnabled(true);
    cmdFinish->SetEnabled(false);
    if (page_ <= 1) {
        picHeader->SetVisible(false);
        cmdPrevious->SetEnabled(false);
    }
    ShowPage(std::max(0, page_ - 1));
    ShowPageHeader();
}

void FrmImportTextFile::cmdCancel_Click()
{
    if (loading_)
        return;
    if (ui::MsgBox(QStringLiteral("Would you like to cancel the Text Import Wizard?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   kWizardTitle) == ui::vbYes)
        Unload();
}

void FrmImportTextFile::ShowPath(ui::TextBox* box, const QString& path)
{
    box->SetText(ShortPathText(path));
}

void FrmImportTextFile::cmdFrom_Click()
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("All Files");
    options.filter = QStringLiteral("All Files|*.*");
    const QString path = ui::dialogs().GetOpenFileName(options);
    if (path.isEmpty())
        return;
    textPath_ = path;
    ShowPath(txtFrom, path);
}

void FrmImportTextFile::cmdTo_Click()
{
    ui::FileDialogOptions options;
    options.title = QStringLiteral("Microsoft Access Files");
    options.filter = QStringLiteral("Microsoft Access Files|*.mdb");
    const QString path = ui::dialogs().GetOpenFileName(options);
    if (path.isEmpty())
        return;
    dbPath_ = path;
    ShowPath(txtTo, path);
    if (cmdNext->Enabled())
        cmdNext->SetFocus();
}

void FrmImportTextFile::CheckSourceAndTarget()
{
    if (filling_)
        return;
    if (textPath_.contains(QStringLiteral("..."))) {
        textPath_.clear();
        filling_ = true;
        txtFrom->SetText(QString());
        filling_ = false;
    }
    if (dbPath_.contains(QStringLiteral("..."))) {
        dbPath_.clear();
        filling_ = true;
        txtTo->SetText(QString());
        filling_ = false;
    }
    const bool ready = IsFile(dbPath_) && IsFile(textPath_) && !txtFrom->Text().isEmpty() && !txtTo->Text().isEmpty();
    cmdNext->SetEnabled(ready && page_ < 3);
    if (!ready)
        cmdFinish->SetEnabled(false);
}

void FrmImportTextFile::optDelimiter_Click(int index)
{
    // Choosing the option from code clicks it again: the file is previewed (and a fault of it
    // said) once.
    if (filling_)
        return;
    delimiterChoice_ = index;
    if (index >= 0 && index < 4) {
        if (!optDelimiter[static_cast<size_t>(index)]->Value()) {
            filling_ = true;
            optDelimiter[static_cast<size_t>(index)]->SetValue(true);
            filling_ = false;
        }
        PreviewTextFile(Delimiters()[index]);
    } else if (index == 4 && page_ == 2) {
        txtOther->SetFocus();
    }
}

// The first lines of the file split by the delimiter, without a qualifier, at most 27 columns and
// 24 lines; the column names from the first line or "Field1", "Field2", ...
void FrmImportTextFile::PreviewTextFile(const QString& delimiter)
{
    firstLine_.clear();
    columns_.clear();
    currentColumn_ = 0;
    delimiter_ = delimiter;
    flxPreview->Clear();
    flxPreview->SetRows(1);
    flxPreview->SetCols(0);

    if (!IsFile(textPath_)) {
        textPath_.clear();
        filling_ = true;
        txtFrom->SetText(QString());
        filling_ = false;
        ShowPage(1);
        ui::MsgBox(QStringLiteral("Bad file name!"), ui::vbOKOnly + ui::vbInformation, QStringLiteral("Error:"));
        return;
    }
    text_import::LineReader reader(textPath_);
    QString why;
    QString first;
    if (!reader.Open(&why)) {
        ui::MsgBox(why, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Error:"));
        return;
    }
    if (!reader.Next(first)) {
        ui::MsgBox(QStringLiteral("The file is empty."), ui::vbOKOnly + ui::vbInformation, QStringLiteral("Error:"));
        return;
    }
    if (first.isEmpty()) {
        ui::MsgBox(QStringLiteral("The first line of the file is empty."), ui::vbOKOnly + ui::vbInformation, QStringLiteral("Error:"));
        return;
    }
    text_import::SplitRule headRule;
    headRule.delimiter = delimiter;
    headRule.maxValues = kMaxPreviewColumns;
    firstLine_ = text_import::SplitLine(first, headRule);
    const bool names = chkFirstRow->Value() != 0;
    for (qsizetype i = 0; i < firstLine_.size(); ++i)
        columns_.push_back({names ? import_staging::ShownCellText(firstLine_[i]) : QStringLiteral("Field%1").arg(i + 1), QString()});

    // The lines, read again from the start; the 25th is read but not shown.
    text_import::LineReader again(textPath_);
    again.Open(nullptr);
    text_import::SplitRule rowRule = headRule;
    rowRule.trimRest = true;
    std::vector<QStringList> lines;
    QString line;
    while (static_cast<int>(lines.size()) < kPreviewLinesRead && again.Next(line))
        lines.push_back(text_import::SplitLine(line, rowRule));
    if (static_cast<int>(lines.size()) == kPreviewLinesRead)
        lines.pop_back();
    if (names && !lines.empty())
        lines.erase(lines.begin());

    const int n = static_cast<int>(columns_.size());
    flxPreview->SetRedraw(false);
    flxPreview->SetCols(n);
    flxPreview->SetRows(1 + static_cast<int>(lines.size()));
    for (int k = 0; k < n; ++k) {
        flxPreview->SetTextMatrix(0, k, columns_[static_cast<size_t>(k)].name);
        flxPreview->SetColWidth(k, 1500);
    }
    for (size_t r = 0; r < lines.size(); ++r)
        for (int k = 0; k < n && k < lines[r].size(); ++k)
            flxPreview->SetTextMatrix(static_cast<int>(r) + 1, k, import_staging::ShownCellText(lines[r][k]));
    flxPreview->SetRedraw(true);
    cmdFinish->SetEnabled(true);
}

void FrmImportTextFile::flxPreview_Click()
{
    if (flxPreview->Cols() == 0)
        return;
    // The whole column is chosen: its name and type are what the boxes below change.
    if (flxPreview->Rows() > flxPreview->FixedRows()) {
        flxPreview->SetRow(flxPreview->FixedRows());
        flxPreview->SetRowSel(flxPreview->Rows() - 1);
    }
    currentColumn_ = flxPreview->Col() + 1;
    if (currentColumn_ < 1 || currentColumn_ > static_cast<int>(columns_.size())) {
        currentColumn_ = 0;
        return;
    }
    const Column& c = columns_[static_cast<size_t>(currentColumn_ - 1)];
    filling_ = true;
    txtField->SetText(c.name);
    cboType->SetText(c.type);
    filling_ = false;
    txtField->SetSelStart(0);
    txtField->SetSelLength(static_cast<int>(c.name.size()));
}

void FrmImportTextFile::txtField_Change()
{
    if (filling_ || currentColumn_ < 1 || currentColumn_ > static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<size_t>(currentColumn_ - 1)].name = txtField->Text();
    flxPreview->SetTextMatrix(0, currentColumn_ - 1, txtField->Text());
}

// A column's type is shown as chosen and recorded as "TEXT": the table's own field types decide
// how the values are stored.
void FrmImportTextFile::RecordColumnType()
{
    if (filling_ || currentColumn_ < 1 || currentColumn_ > static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<size_t>(currentColumn_ - 1)].type = QStringLiteral("TEXT");
}

void FrmImportTextFile::BackToFieldPage()
{
    ShowPage(2);
}

// Duplicate and invalid names: fixed when chkFix is ticked, else refused with their message.
bool FrmImportTextFile::CheckFieldNames()
{
    QStringList seen;
    const bool fix = chkFix->Value() != 0;
    // The staging table's own column names (R_FNAME, CODE_14_ALL, ...) head the import templates.
    const std::vector<import_staging::StagingColumn>* staging = StagingColumnsOf(txtName->Text());
    auto columnOfTable = [staging](const QString& name) {
        return staging && std::any_of(staging->begin(), staging->end(), [&name](const import_staging::StagingColumn& c) {
                   return c.name.compare(name, Qt::CaseInsensitive) == 0;
               });
    };
    for (size_t i = 0; i < columns_.size(); ++i) {
        QString& name = columns_[i].name;
        if (seen.contains(name, Qt::CaseSensitive)) {
            if (!fix) {
                ui::MsgBox(QStringLiteral("Duplicate field name '") + name + QLatin1Char('\''), ui::vbOKOnly + ui::vbInformation, kWizardTitle);
                return false;
            }
            const float suffix = static_cast<float>(QRandomGenerator::global()->generateDouble() * 100.0);
            name += QString::number(suffix, 'g', 7);
            continue;
        }
        seen << name;
        if (columnOfTable(name))
            continue;
        const QString cleaned = CleanFieldName(name);
        if (cleaned.isEmpty() || cleaned.size() < name.size()) {
            if (!fix) {
                ui::MsgBox(QStringLiteral("Invalid field name '") + name + QLatin1Char('\''), ui::vbOKOnly + ui::vbInformation, kWizardTitle);
                return false;
            }
            name = cleaned.isEmpty() ? QStringLiteral("Field%1").arg(i + 1) : cleaned;
        }
    }
    return true;
}

// The file into the table named in txtName of the chosen database: false, with the reason shown
// and page 2 back in view, when the load could not start.
bool FrmImportTextFile::LoadTextFile()
{
    SetMousePointer(ui::vbArrowHourglass);
    valuesNotStored_ = 0;
    rowsDropped_ = 0;
    auto failed = [this](const QString& why) {
        SetMousePointer(ui::vbDefault);
        cmdNext->SetEnabled(true);
        cmdPrevious->SetEnabled(true);
        cmdFinish->SetEnabled(false);
        // A load that stopped leaves no share of itself shown as done.
        lblPercent->SetCaption(QString());
        if (frmDataImportPrep* screen = ui::Forms::Find<frmDataImportPrep>()) {
            const QString code = screen->txtFormList->Text();
            screen->SSPanel->SetCaption(code == QLatin1String("1095B") || code == QLatin1String("1095C") ? TaxFileStatus(code, false)
                                                                                                        : QString());
        }
        BackToFieldPage();
        ui::MsgBox(why, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Error:"));
        return false;
    };
    if (!IsFile(dbPath_) || !IsFile(textPath_))
        return failed(QStringLiteral("Bad File Name"));

    // The program's own database is loaded on its open connection; another file of this program's
    // format is opened with the program's key.
    std::unique_ptr<db::Database> other;
    db::Database* target = gDatabase().GetDBHandle();
    if (!target || !SameFile(dbPath_, gDatabase().GetDBName())) {
        // Read first by the checker in a process of its own: a file that crashes or hangs the
        // database engine is refused by name before this program's engine reads a byte of it.
        QString detail;
        if (const QString problem = ReadChosenFileApart(dbPath_, QString::fromLatin1(kDatabasePassword), &detail); !problem.isEmpty()) {
            WriteErrorLog(false, QStringLiteral("Text import refused ") + dbPath_ + QStringLiteral(": ") + detail);
            return failed(problem + QStringLiteral("\r\nNothing was imported."));
        }
        try {
            other = db::Database::Open(dbPath_, QString::fromLatin1(kDatabasePassword));
        } catch (const db::Error& e) {
            return failed(QStringLiteral("The database %1 cannot be opened: %2").arg(dbPath_, e.text()));
        }
        target = other.get();
    }

    text_import::LoadRequest request;
    request.textPath = textPath_;
    request.table = txtName->Text();
    request.delimiter = delimiter_;
    request.qualifier = cboQualifier->Text() == kNone ? QString() : cboQualifier->Text();
    request.firstRowNames = chkFirstRow->Value() != 0;
    // A form's staging table takes each value by its column's rule, as the workbook's rows are
    // staged; what a value's column cannot take as it stands puts its row on the error list.
    const std::vector<import_staging::StagingColumn>* staging = other ? nullptr : StagingColumnsOf(request.table);
    if (staging) {
        const QString code = staging == &import_staging::Columns1095B() ? QStringLiteral("1095B") : QStringLiteral("1095C");
        request.layout = [code, path = textPath_, names = request.firstRowNames](const text_import::FileSurvey& survey) {
            return ChooseFormLayout(code, path, names, survey);
        };
        QHash<QString, const import_staging::StagingColumn*> byName;
        for (const import_staging::StagingColumn& c : *staging)
            byName.insert(c.name.toUpper(), &c);
        request.prepare = [byName](const QString& field, const QString& value) -> text_import::PreparedValue {
            // Most values of a form's line are empty: they need no column and no rule.
            if (value.isEmpty())
                return {};
            const import_staging::StagingColumn* column = byName.value(field.toUpper());
            if (!column)
                return {QString(), import_staging::kExtraValues};
            const import_staging::StagedCell staged = import_staging::StageCell(*column, value);
            return {staged.value, staged.fault};
        };
        request.extraValuesFault = import_staging::kExtraValues;
        request.tooLongFault = import_staging::TooLongFault(QStringLiteral("%1"));
        request.unclosedFault = import_staging::UnclosedFault(QStringLiteral("%1"));
        if (const ImportStepResult forgotten = import_staging::ForgetStagingFaults(); !forgotten.ok)
            return failed(forgotten.message);
    }
    frmDataImportPrep* screen = ui::Forms::Find<frmDataImportPrep>();
    loading_ = true;
    const text_import::LoadOutcome outcome = text_import::LoadTextFile(*target, request, [this, screen](const QString& progress) {
        ui::DoEvents();
        lblPercent->SetCaption(progress);
        if (screen)
            screen->SSPanel->SetCaption(progress);
    });
    loading_ = false;
    if (other)
        other->Close();
    if (!outcome.ok)
        return failed(outcome.error);
    if (staging) {
        std::vector<std::pair<long long, QString>> faults;
        for (const text_import::RowFault& f : outcome.faults)
            faults.emplace_back(f.rowid, f.fault);
        if (const ImportStepResult kept = import_staging::KeepStagingFaults(faults); !kept.ok)
            return failed(kept.message);
    }
    valuesNotStored_ = outcome.valuesNotStored;
    rowsDropped_ = outcome.rowsDropped;
    SetMousePointer(ui::vbDefault);
    lblPercent->SetCaption(QStringLiteral("100% Complete"));
    if (screen)
        screen->SSPanel->SetCaption(lblPercent->Caption());
    return true;
}

void FrmImportTextFile::cmdFinish_Click()
{
    if (txtName->Text().trimmed().isEmpty())
        return;
    cmdFinish->SetEnabled(false);
    cmdPrevious->SetEnabled(false);
    if (!CheckFieldNames()) {
        BackToFieldPage();
        cmdNext->SetEnabled(true);
        cmdFinish->SetEnabled(true);
        return;
    }
    if (!LoadTextFile())
        return;
    ui::DoEvents();
    Hide();

    frmDataImportPrep* screen = ui::Forms::Find<frmDataImportPrep>();
    if (!screen)
        return;
    const QString code = screen->txtFormList->Text();
    if (code != QLatin1String("1095B") && code != QLatin1String("1095C"))
        return;
    const ImportStepResult outcome = FinishTextImport(*screen);
    if (!outcome.ok)
        return;
    // A file all of whose rows went to the error list imported nothing, and says so.
    QString status = TaxFileStatus(code, Val(screen->txtTotal->Text()) != 0);
    if (valuesNotStored_ > 0)
        status += QStringLiteral(" Values not stored: %1.").arg(valuesNotStored_);
    if (rowsDropped_ > 0)
        status += QStringLiteral(" Rows dropped: %1.").arg(rowsDropped_);
    screen->SSPanel->SetCaption(status);
    screen->SSPanel->Refresh();
}
