#pragma once

#include <issuing/workflows/orderfileimport.h>

#include <QToolButton>

#include <functional>

class MainToolbar;

// "Tavrimo": the button at the top of the main window's button panel that
// imports an order file into the issuing tab. Shown only when the ini file
// switches the import on.
class OrderImportButton : public QToolButton
{
    Q_OBJECT

public:
    // Answers the chosen file, empty when cancelled; receives the folder to
    // start in.
    using FilePicker = std::function<QString(QWidget *parent, const QString &folder)>;

    OrderImportButton(IssuingTabController &tab, IssuingActions &actions, IIniFile *ini,
                      MainToolbar *toolbar);

    void setFilePicker(FilePicker picker) { m_picker = std::move(picker); }
    // The click: a file chosen and imported.
    void importChosenFile();

private:
    OrderFileImport m_import;
    FilePicker m_picker;
};
