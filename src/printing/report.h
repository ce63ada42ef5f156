#pragma once

#include "preparedpage.h"
#include "reportdataset.h"
#include "reporttemplate.h"

#include <QMap>
#include <QVariant>

#include <functional>
#include <memory>

// A template being filled and prepared: variables, datasets, template hooks and
// the prepared pages. Variables are plain data: a value is printed, never
// evaluated, and text substituted into a template is not scanned again.
//
//   auto report = Report::load(":/reports/Rachunek.json");
//   report->setVariable("sNumer", "nr 12/05/2017");
//   report->setDataset("pozycje", &lines);
//   report->findObject("lblRabat")->visible = false;
//   report->prepare();          // then writePdf(report->pages(), path) ...
class Report
{
public:
    using Hook = std::function<void(Report &)>;
    // Called before a band prints; `row` is the master row (or -1).
    using BandHook = std::function<void(Report &, ReportBand &, int row)>;

    explicit Report(ReportTemplate layout);
    static std::unique_ptr<Report> load(const QString &path, QString *error = nullptr);

    QString name() const { return m_template.name; }
    // What the outputs call the document: the PDF's title, the print job's
    // name, the preview's caption. Empty: the template's name.
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    QString documentTitle() const { return m_documentTitle.isEmpty() ? name() : m_documentTitle; }
    bool hasDocumentTitle() const { return !m_documentTitle.isEmpty(); }
    ReportTemplate &layout() { return m_template; }
    const ReportTemplate &layout() const { return m_template; }
    ReportObject *findObject(const QString &objectName);
    ReportBand *findBand(const QString &bandName);

    // Setting an undeclared name adds it.
    void setVariable(const QString &variableName, const QVariant &value);
    QVariant variable(const QString &variableName) const;
    bool hasVariable(const QString &variableName) const;
    // The variable as display text (a quoted report string without its quotes).
    QString variableText(const QString &variableName) const;
    // A flag, a non-zero number or a non-empty text.
    bool isVariableTrue(const QString &variableName) const;
    const QVariantMap &variables() const { return m_variables; }

    // The dataset is not owned and must outlive prepare().
    void setDataset(const QString &datasetName, const ReportDataset *dataset);
    const ReportDataset *dataset(const QString &datasetName) const;

    // Picture printed under every page; replaces the template's background file.
    void setBackground(const QImage &image) { m_background = image; }
    QImage background() const { return m_background; }

    // Template hooks: once when a prepare starts, before each band prints.
    void setStartHook(Hook hook) { m_startHook = std::move(hook); }
    Hook startHook() const { return m_startHook; }
    void setBeforeBandHook(BandHook hook) { m_bandHook = std::move(hook); }

    // Lays out the pages. With clearPrevious false the new pages are appended
    // to those of an earlier prepare (page numbers count within each prepare).
    bool prepare(bool clearPrevious = true);
    const PreparedPages &pages() const { return m_pages; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

private:
    friend class ReportBuilder;

    ReportTemplate m_template;
    QString m_documentTitle;
    QVariantMap m_variables;
    QMap<QString, const ReportDataset *> m_datasets;
    QImage m_background;
    Hook m_startHook;
    BandHook m_bandHook;
    PreparedPages m_pages;
};
