#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One entry of a configurable list: its text as shown and whether the user
// keeps it switched on.
struct ConfigurableEntry
{
    QString text;
    bool enabled = true;
};

// A pick list whose entries and their order are built in; a small XML file in
// the settings folder records the entries the user switched off. An object is
// made for one use (filling a control, one editing session) and released
// right after; it reads its file anew each time it is made.
class IConfigurableList
{
public:
    virtual ~IConfigurableList() = default;
    // Destroys the object; never writes the file.
    virtual void release() = 0;

    // Every entry in the built-in order, with its switch.
    virtual QList<ConfigurableEntry> entries() const = 0;
    // The switched-on texts in order (what combo boxes offer).
    virtual QStringList enabledTexts() const = 0;
    // The entry a refilled combo box selects: the first enabled entry equal to
    // `current`, else the first enabled entry; "" when every entry is off.
    virtual QString selectionFor(const QString &current) const = 0;
    // For every (text, ticked) pair in order: the first entry with that exact
    // text takes the tick. Then the folder is created when missing and the
    // whole list is written; false when the file could not be written (the old
    // file then stays as it was).
    virtual bool saveChecks(const QList<ConfigurableEntry> &checks) = 0;
    // The caption of the editing window.
    virtual QString dialogCaption() const = 0;
    virtual QString filePath() const = 0;
};

enum class ConfigurableListKind { PaymentForm = 0, PaymentDate = 1, VatRate = 2 };

// 0 payment forms ("PaymentForm.xml"), 1 payment terms ("PaymentDate.xml"),
// 2 VAT rates ("VatRate.xml"), in `folder` (which ends with "/"); nullptr for
// any other kind. The caller releases the list.
IConfigurableList *newConfigurableList(int kind, const QString &folder);

struct ConfigurableListReleaser
{
    void operator()(IConfigurableList *list) const
    {
        if (list)
            list->release();
    }
};
// Releases the list when it goes out of scope.
using ConfigurableListPtr = std::unique_ptr<IConfigurableList, ConfigurableListReleaser>;
