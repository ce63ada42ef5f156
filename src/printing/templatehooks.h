#pragma once

class Report;

// What each template does while it prepares, beyond its declarative layout:
// the page's top margin from "Margin" and the layout switches that depend on
// several variables at once. Installed by the report host on every fresh template.
void installTemplateHooks(int index, Report &report);
