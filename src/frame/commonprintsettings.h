#pragma once

#include <QString>

// The print options the settings tab edits and the report host applies to every printout.
// A plain value holder: it neither reads nor writes the ini file and validates nothing.
class CommonPrintSettings
{
public:
    void setPrinter(const QString &printer) { m_printer = printer; }
    void setProgramLine(const QString &line) { m_programLine = line; }
    // value: centimetres as typed. Plain paper always has a 10 mm margin; on letterhead
    // paper the margin is value * 10 millimetres (3.5 -> 35).
    void setMargin(float value, bool onLetterhead);
    void setCopies(int copies) { m_copies = copies; }
    void setFontSize(int size) { m_fontSize = size; }
    void setPdfFolder(const QString &folder) { m_pdfFolder = folder; }
    void setFooter(const QString &footer) { m_footer = footer; }
    void setAutoPdf(bool on) { m_autoPdf = on; }
    void setFooterEnabled(bool on) { m_footerEnabled = on; }
    void setMirroredHeader(bool on) { m_mirroredHeader = on; }

    QString getPrinter() const { return m_printer; }
    QString getProgramLine() const { return m_programLine; }
    // Millimetres.
    float getMargin() const { return m_margin; }
    int getCopies() const { return m_copies; }
    int getFontSize() const { return m_fontSize; }
    QString getPdfFolder() const { return m_pdfFolder; }
    // The footer text while the footer is switched on, otherwise empty.
    QString getFooter() const;
    bool isAutoPdf() const { return m_autoPdf; }
    bool isMirroredHeader() const { return m_mirroredHeader; }

private:
    QString m_printer;
    QString m_programLine;
    float m_margin = 10;
    int m_copies = 1;
    int m_fontSize = 9;
    QString m_pdfFolder;
    QString m_footer;
    bool m_autoPdf = false;
    bool m_footerEnabled = false;
    bool m_mirroredHeader = false;
};

// The program's print settings. Until one is installed it answers a process-wide instance
// with the start values.
CommonPrintSettings *getCommonPrintSettings();
// Does not take ownership; nullptr goes back to the default instance.
void setCommonPrintSettings(CommonPrintSettings *settings);
