#pragma once

#include <QString>

// Drives the multi-line note window (showMemoBox): supplies the text to edit and stores
// the result.
class IMemoBox
{
public:
    virtual ~IMemoBox() = default;

    // Destroys the object.
    virtual void release() = 0;
    virtual QString caption() const = 0;
    virtual QString text() const = 0;
    virtual int maxLength() const = 0;
    // Stores the edited text; true closes the window as accepted.
    virtual bool save(const QString &text) = 0;
    // After a save that was refused: the text the window shows in place of
    // the typed one (another desk's text joined with it), or a null string
    // to keep what was typed.
    virtual QString joinedText(const QString &typed) const
    {
        Q_UNUSED(typed);
        return QString();
    }
};
