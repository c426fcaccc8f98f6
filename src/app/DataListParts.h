// The forms data list as the screens below it reach it (the company screens open it, read its
// company and close it). The data list derives from this and is registered while it exists.
#pragma once

namespace ui {
class Form;
class TextBox;
}

namespace app {

class DataListParts {
public:
    DataListParts(const DataListParts&) = delete;
    DataListParts& operator=(const DataListParts&) = delete;

    ui::TextBox* txtCompID = nullptr;   // COMPANYID of the chosen company (hidden)

    virtual ui::Form& Window() = 0;

protected:
    DataListParts();
    virtual ~DataListParts();
};

// The data list while it exists, or null.
DataListParts* DataList();

} // namespace app
