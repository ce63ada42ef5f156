#pragma once

#include <QtGlobal>

class Report;

// Mirrored header: the title block moves right by 100 mm (in 1/96 inch).
constexpr qreal mirroredHeaderShift = 377.95;

// What each template does while it prepares, beyond its declarative layout:
// the page's top margin from "Margin" and the layout switches that depend on
// several variables at once. Installed by the report host on every fresh template.
void installTemplateHooks(int index, Report &report);
