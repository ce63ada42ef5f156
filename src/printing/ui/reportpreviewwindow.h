#pragma once

#include <printing/preparedpage.h>
#include <printing/reportexport.h>

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QToolButton;

// The preview of a report's prepared pages: one page at a time at a chosen zoom, the
// page list as the report's outline, page navigation, find, printing, PDF and the
// exports other programs read (CSV, HTML, RTF, XML spreadsheet, Excel workbook).
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    ReportPreviewWindow(const PreparedPages &pages, const QString &printerName,
                        const QString &title, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    int pageCount() const { return int(m_pages.size()); }
    qreal zoom() const { return m_zoom; }
    // The page (from 0) shown; an index out of range is brought into it.
    void showPage(int index);
    void setZoom(qreal zoom);
    // The next text holding `text` (any case) after the one found last, from the page
    // shown on and round to it; false (and the status says so) when none holds it.
    bool findNext(const QString &text);
    // The item found last on the page shown, or -1.
    int foundItem() const { return m_foundItem; }

    QLabel *status() const { return m_status; }

private:
    void buildTools();
    void render();
    void printPages();
    void savePdf();
    void exportAs(ReportExportFormat format);
    // A save dialog of our own proposing the report's title with the suffix; empty when
    // cancelled.
    QString askFileName(const QString &filter, const QString &suffix);

    PreparedPages m_pages;
    QString m_printerName;
    QString m_title;
    int m_page = 0;
    qreal m_zoom = 1.0;
    int m_foundPage = -1;
    int m_foundItem = -1;
    QListWidget *m_outline = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomChoice = nullptr;
    QLineEdit *m_findText = nullptr;
    QLabel *m_status = nullptr;
};
