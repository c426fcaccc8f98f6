// The About box: the product's name, the tax year and the release number, with the support
// e-mail address and web site as links.
#pragma once
#include "platform/ui/Ui.h"

class frmAbout : public ui::Form {
public:
    frmAbout();

    ui::PictureBox* Picture1;
    ui::Label* lblTitle;
    ui::Label* lblTaxYear;
    ui::Label* Label3;
    ui::Label* lblVersion;
    ui::Label* Label1;
    ui::Label* Label6;
    ui::Label* lblEmail;
    ui::Label* Label8;
    ui::Label* lblWebSite;
    ui::CommandButton* cmdClose;

    // This release's version and the number the box shows for it (no leading zeros).
    static constexpr int kReleaseMajor = 15, kReleaseMinor = 1, kReleaseRevision = 7;
    static QString ReleaseNumber(int major, int minor, int revision);

private:
    void Form_Load();
};

frmAbout* frmAboutForm();
