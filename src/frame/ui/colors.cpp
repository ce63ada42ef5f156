/*
 * Highlights the focused control by exchanging the Base colour in its palette: onEnter() puts in
 * the chosen colour, onExit() the application's. Colour names are looked up in a fixed table.
 * Callers reach the current object through getColors(), which answers a static fallback while
 * nothing is installed.
 */
#include "colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

struct NamedColor
{
    const char *name; // UTF-8, lower case
    int red;
    int green;
    int blue;
};

// In the order the settings tab offers them.
const NamedColor s_colors[] = {
    {"kremowy", 250, 255, 151},    {"lila", 200, 162, 200},
    {"lawendowy", 230, 230, 250},  {"limetkowy", 50, 220, 50},
    {"miętowy", 188, 226, 127},    {"niebieski", 87, 140, 181},
    {"oliwkowy", 153, 117, 33},    {"pąsowy", 237, 181, 174},
    {"pistacjowy", 159, 251, 136}, {"platynowy", 229, 228, 226},
    {"turkusowy", 125, 204, 189},  {"zielony", 51, 204, 102},
    {"kadmowy", 255, 214, 77},     {"arbuzowy", 255, 109, 102},
    {"biały", 255, 255, 255},      {"żółty", 255, 255, 0},
};

void setBackground(QWidget *control, const QColor &color)
{
    // Changing a copy of the control's own palette keeps its other colours.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    control->setPalette(palette);
}

} // namespace

Colors::Colors() : m_color(windowColor())
{
}

void Colors::release()
{
    // Only for objects made with new, not for the static fallback of getColors(). An installed
    // object has to be taken out with setColors(nullptr) first, as s_installed would still point
    // to it.
    delete this;
}

QColor Colors::windowColor()
{
    return QApplication::palette().color(QPalette::Base);
}

void Colors::onEnter(QWidget *control)
{
    if (m_enabled && control)
        setBackground(control, m_color);
}

void Colors::onExit(QWidget *control)
{
    if (!m_enabled || !control)
        return;
    setBackground(control, windowColor());
    control->repaint();
}

QColor Colors::colorFromName(const QString &name) const
{
    // Only the wanted name is lowered, so the table's names must be lower case.
    const QString wanted = name.trimmed().toLower();
    for (const NamedColor &entry : s_colors) {
        if (wanted == QString::fromUtf8(entry.name))
            return QColor(entry.red, entry.green, entry.blue);
    }
    return windowColor();
}

IColors *newColors()
{
    return new Colors;
}

static IColors *s_installed = nullptr;

IColors *getColors()
{
    static Colors fallback;
    return s_installed ? s_installed : &fallback;
}

void setColors(IColors *colors)
{
    s_installed = colors;
}
