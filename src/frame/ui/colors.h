#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Paints the background of the input control that has the focus in a colour the user
// chose, so that the current field stands out. Forms forward their controls' focus-in and
// focus-out events to onEnter() and onExit().
class IColors
{
public:
    virtual ~IColors() = default;

    // Destroys the object.
    virtual void release() = 0;
    virtual void onEnter(QWidget *control) = 0;
    virtual void onExit(QWidget *control) = 0;
    virtual void setEnabled(bool on) = 0;
    virtual void setColorByName(const QString &name) = 0;
    // " Lila " -> RGB(200, 162, 200); a name not in the table gives the window colour.
    virtual QColor colorFromName(const QString &name) const = 0;
};

class Colors : public IColors
{
public:
    Colors();

    void release() override;
    // While highlighting is on: the control's background takes the colour.
    void onEnter(QWidget *control) override;
    // While highlighting is on: the control's background goes back to the window colour.
    void onExit(QWidget *control) override;
    // Switching off leaves a highlighted control as it is until it is painted anew.
    void setEnabled(bool on) override { m_enabled = on; }
    void setColorByName(const QString &name) override { m_color = colorFromName(name); }
    QColor colorFromName(const QString &name) const override;

    QColor color() const { return m_color; }
    bool isEnabled() const { return m_enabled; }

    // The system colour of an edit field's background.
    static QColor windowColor();

private:
    QColor m_color;
    bool m_enabled = false;
};

// A new Colors object with highlighting off and the window colour.
IColors *newColors();

// The program's focus colours. Until one is installed it answers a process-wide instance
// with the start values.
IColors *getColors();
// Does not take ownership; nullptr goes back to the default instance.
void setColors(IColors *colors);
