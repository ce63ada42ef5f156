/*
 * Joins a template with variables and datasets and turns them into pages. A caller loads the
 * template, adjusts its objects, sets the data and then calls prepare, which gives the report
 * itself to a ReportBuilder. What the pages should show must therefore be in place before that
 * call, or be set by the start hook.
 */
#include "report.h"

#include "reportbuilder.h"
#include "reportformat.h"

Report::Report(ReportTemplate layout)
    : m_template(std::move(layout))
{
}

std::unique_ptr<Report> Report::load(const QString &path, QString *error)
{
    QString message;
    auto layout = ReportTemplate::load(path, &message);
    if (!layout) {
        // The caller's string is written just on failure and may be left out; on success it keeps
        // its old content.
        if (error)
            *error = message;
        return nullptr;
    }
    return std::make_unique<Report>(std::move(*layout));
}

ReportObject *Report::findObject(const QString &objectName)
{
    return m_template.findObject(objectName);
}

ReportBand *Report::findBand(const QString &bandName)
{
    return m_template.findBand(bandName);
}

void Report::setVariable(const QString &variableName, const QVariant &value)
{
    m_variables.insert(variableName, value);
}

QVariant Report::variable(const QString &variableName) const
{
    return m_variables.value(variableName);
}

bool Report::hasVariable(const QString &variableName) const
{
    return m_variables.contains(variableName);
}

QString Report::variableText(const QString &variableName) const
{
    return formatReportValue(variable(variableName), QString());
}

bool Report::isVariableTrue(const QString &variableName) const
{
    const QVariant value = variable(variableName);
    // Numbers are judged by value, since a 0 formatted as text need not be empty. Other types, and
    // a variable that was never set, count as true when their formatted text is not empty.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0;
    default:
        return !variableText(variableName).isEmpty();
    }
}

void Report::setDataset(const QString &datasetName, const ReportDataset *dataset)
{
    // Dataset names match in any letter case, unlike variable names. Just the pointer is kept, so
    // the dataset must live until the pages are prepared.
    m_datasets.insert(datasetName.toLower(), dataset);
}

const ReportDataset *Report::dataset(const QString &datasetName) const
{
    return m_datasets.value(datasetName.toLower(), nullptr);
}

static bool mentionsTotalPages(const ReportTemplate &layout)
{
    for (const ReportBand &band : layout.bands) {
        for (const ReportObject &object : band.objects) {
            // Looks at the template's own texts; the same mark inside a variable's value does not
            // bring about a second pass.
            if (object.text.contains(QLatin1String("TotalPages#")))
                return true;
        }
    }
    return false;
}

bool Report::prepare(bool clearPrevious)
{
    // Runs once per call, ahead of the first layout, so what it sets holds for each pass below.
    if (m_startHook)
        m_startHook(*this);
    PreparedPages pages;
    // Each round lays out the whole report again and replaces the pages of the narrower try. A
    // shortage of up to 0.5 is accepted, and the loop also ends when the page cannot be widened
    // further. The wider page stays in the template afterwards.
    for (;;) {
        ReportBuilder builder(*this, 0);
        pages = builder.run();
        // Amounts that have no room even at the smallest size get a wider page.
        if (builder.lackingWidth() <= 0.5 || !m_template.widenPage())
            break;
    }
    // Second pass: "[TotalPages#]" now knows the count of the first.
    if (mentionsTotalPages(m_template))
        pages = ReportBuilder(*this, static_cast<int>(pages.size())).run();
    // When earlier pages are kept, the new ones follow them, but the page total counts just this
    // run: 3 new pages after 2 old ones still print a total of 3.
    if (clearPrevious)
        m_pages.clear();
    for (PreparedPage &page : pages)
        m_pages.push_back(std::move(page));
    // Moving the pages out leaves the vector's size unchanged, so this still tells whether the run
    // produced a page.
    return !pages.empty();
}
