// The support addresses the help and information screens link to, in one place.
#pragma once

namespace help {

struct SupportLinks {
    // Home page of the customer-support site (the "here" links at the foot of every tutorial tab).
    static constexpr const char* kSupportHome = "https://www.quorvane.com/support/filarion-2015/";
    // Help-desk article with a video on how to use the program (tutorial, Guide tab).
    static constexpr const char* kHowToVideo = "https://www.quorvane.com/support/filarion-2015/how-to-video";
    // Help-desk article on creating an employee directly in a form (tutorial, Step 2).
    static constexpr const char* kCreateForm = "https://www.quorvane.com/support/filarion-2015/create-a-form";
    // Help-desk article on filing a correction form on the e-file site (correction notice).
    static constexpr const char* kCorrectionFiling =
        "https://www.quorvane.com/support/filarion-2015/filing-correction-forms";
    // Where a free PDF reader can be had (instructions window).
    static constexpr const char* kPdfReader = "https://www.quorvane.com/support/filarion-2015/pdf-reader";
    // The About box's e-mail address and web site.
    static constexpr const char* kSupportEmail = "support@quorvane.com";
    static constexpr const char* kSupportWebSite = "https://www.quorvane.com/support";
};

} // namespace help
