#pragma once

#include <QString>

// Drives the one-line input window (showTextBox): supplies its texts and limits and
// judges what the user typed.
class ITextBox
{
public:
    virtual ~ITextBox() = default;

    // Destroys the object.
    virtual void release() = 0;
    virtual QString caption() const = 0;
    // The caption of the frame around the edit field.
    virtual QString prompt() const = 0;
    virtual int maxLength() const = 0;
    // Whether the edit field hides what is typed.
    virtual bool isMasked() const = 0;
    // True closes the window as accepted. On false the object has already told the user
    // why, and the window stays open.
    virtual bool accept(const QString &text) = 0;
};
