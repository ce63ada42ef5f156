#pragma once

#include <masterdata/envelope.h>
#include <printing/preparedpage.h>

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Report;

namespace Envelope {

// A sender and the recipient of one envelope.
using Pair = std::pair<Sender, Person>;
using PairList = std::vector<Pair>;

enum Format { C4 = 0, C5 = 1, C6 = 2, DL = 3 };

// One envelope run: the pairs and the options of the envelope dialog.
struct Data
{
    explicit Data(const PairList *pairs) : pairs(pairs) {}

    const PairList *pairs; // not owned
    QString printerName;
    bool printCountry = false;
    bool printLogo = false;
    bool useTray = false;
    bool showPrinterDialog = false;
    int format = C6;
};

} // namespace Envelope

// The envelope printout: one template per format, on envelope paper (the
// tray option) or on an A4 sheet, and one page per sender and recipient.
class TFormEnvelope
{
public:
    // What becomes of the prepared pages: mode 0 preview, 1 print.
    using Output = std::function<void(const PreparedPages &pages, const Envelope::Data &data,
                                      int mode)>;

    // The template of the data's format and tray option ("C4" ... "DLa");
    // nullptr for a format outside 0..3.
    static std::unique_ptr<Report> getTemplate(const Envelope::Data &data);
    static QString templateName(int format, bool useTray);
    // The address lines that are not blank, one per line ("\r\n" between),
    // the post code and town on one line, the country only when asked; in
    // report-text quoting.
    static QString addressBlock(const Envelope::Person &person, bool withCountry);

    // Prepares one page per pair and previews (mode 0) or prints (mode 1)
    // them; any other mode or no pair does nothing. Answers the pages.
    PreparedPages printEnvelopes(const Envelope::Data &data, int mode);

    // The output of every run; tests replace it. Empty: the preview window
    // and the printer.
    static void setOutput(Output output);
};
