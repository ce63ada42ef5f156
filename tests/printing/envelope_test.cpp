/*
 * Checks how envelopes are addressed, which paper each format uses and what reaches the output. An
 * address block and a template can be asked for directly, while printEnvelopes() turns a list of
 * sender and recipient pairs into one set of pages and passes it to a replaceable output function.
 * CapturedOutput puts itself in that place, so that the pages can be examined without a preview or
 * a printer. It must exist before printEnvelopes() is called.
 */
#include <printing/report.h>
#include <printing/reportoutput.h>
#include <printing/ui/tformenvelope.h>

#include <support/testenvironment.h>

#include "pdftext.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Fills the whole address, country included, so a line missing from a block comes from the rules
// of the block or from a field the test has cleared.
Envelope::Person person(const QString &company, const QString &street)
{
    Envelope::Person p;
    p.company = company;
    p.personName = QStringLiteral("Jan Kowalski");
    p.streetLine = street;
    p.postCode = QStringLiteral("00-950");
    p.town = QStringLiteral("Warszawa");
    p.country = QStringLiteral("Polska");
    return p;
}

struct CapturedOutput
{
    CapturedOutput()
    {
        // The output function is shared by all TFormEnvelope objects and holds `this`, so a
        // CapturedOutput has to stay in place while it is installed.
        TFormEnvelope::setOutput([this](const PreparedPages &pages, const Envelope::Data &,
                                        int mode) {
            this->pages = pages;
            this->mode = mode;
            ++runs;
        });
    }
    // Takes the function away again; left installed, it would write into a destroyed object at the
    // next print.
    ~CapturedOutput() { TFormEnvelope::setOutput({}); }

    PreparedPages pages;
    // Stays at -1 until the first run, a value that no test passes as a mode.
    int mode = -1;
    int runs = 0;
};

} // namespace

TEST(Envelope, addressBlockLeavesOutBlankLinesAndAddsTheCountryOnlyWhenAsked)
{
    const Envelope::Person full = person(QStringLiteral("ACME"), QStringLiteral("Polna 5"));
    EXPECT_EQ(TFormEnvelope::addressBlock(full, false),
              QStringLiteral("ACME\r\nJan Kowalski\r\nPolna 5\r\n00-950 Warszawa"));
    EXPECT_EQ(TFormEnvelope::addressBlock(full, true),
              QStringLiteral("ACME\r\nJan Kowalski\r\nPolna 5\r\n00-950 Warszawa\r\nPolska"));
    // A street of two spaces counts as blank, just like the cleared name.
    Envelope::Person noStreet = person(QStringLiteral("ACME"), QStringLiteral("  "));
    noStreet.personName.clear();
    EXPECT_EQ(TFormEnvelope::addressBlock(noStreet, false),
              QStringLiteral("ACME\r\n00-950 Warszawa"));
    // With both post code and town empty their common line goes too, instead of leaving a lone
    // space.
    noStreet.postCode.clear();
    noStreet.town.clear();
    // A single line is a quoted report text.
    EXPECT_EQ(TFormEnvelope::addressBlock(noStreet, false), QStringLiteral("\"ACME\""));
}

TEST(Envelope, eachFormatHasItsPaperOnEnvelopesOrOnAnA4Sheet)
{
    // Width and height are given as the page lies, so a landscape A4 sheet is 297 x 210. Of the A4
    // templates, C6a alone stands upright.
    const struct
    {
        int format;
        bool tray;
        const char *name;
        double widthMm, heightMm;
        bool landscape;
    } cases[] = {{0, true, "C4", 324, 229, true},  {1, true, "C5", 229, 162, true},
                 {2, true, "C6", 162, 114, true},  {3, true, "DL", 220, 110, true},
                 {0, false, "C4a", 297, 210, true}, {1, false, "C5a", 297, 210, true},
                 {2, false, "C6a", 210, 297, false}, {3, false, "DLa", 297, 210, true}};
    Envelope::PairList none;
    for (const auto &c : cases) {
        Envelope::Data data(&none);
        data.format = c.format;
        data.useTray = c.tray;
        EXPECT_EQ(TFormEnvelope::templateName(c.format, c.tray), QLatin1String(c.name));
        auto report = TFormEnvelope::getTemplate(data);
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->name(), QStringLiteral("Koperta"));
        // Templates measure in 1/96 inch: C4 is 324 mm wide, and 324 * 96 / 25.4 is about 1224.6
        // units. Half a unit is allowed for rounding.
        EXPECT_NEAR(report->layout().page.width, c.widthMm * 96 / 25.4, 0.5) << c.name;
        EXPECT_NEAR(report->layout().page.height, c.heightMm * 96 / 25.4, 0.5) << c.name;
        EXPECT_EQ(report->layout().page.landscape, c.landscape) << c.name;
        // 37.8 units are 10 mm.
        EXPECT_NEAR(report->layout().page.leftMargin, 37.8, 0.1);
    }
    // Formats run from 0 to 3, so 4 is the first value without a template.
    Envelope::Data outside(&none);
    outside.format = 4;
    EXPECT_FALSE(TFormEnvelope::getTemplate(outside));
}

TEST(Envelope, threePairsMakeOneDocumentOfThreePagesWithTheLogoOnlyWhenAsked)
{
    TestEnvironment env;
    CapturedOutput output;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray logoBytes;
    QBuffer buffer(&logoBytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    Envelope::Sender sender;
    // The cast assigns the address part alone and leaves the sender's other fields, such as the
    // logo, untouched.
    static_cast<Envelope::Person &>(sender) = person(QStringLiteral("FIRMA"), QStringLiteral("Długa 1"));
    sender.logo = logoBytes;
    Envelope::PairList pairs;
    for (const char *buyer : {"ACME", "BETA", "GAMMA"})
        pairs.emplace_back(sender, person(QLatin1String(buyer), QStringLiteral("Polna 5")));

    Envelope::Data data(&pairs);
    data.format = Envelope::DL;
    data.printLogo = true;
    TFormEnvelope envelopes;
    envelopes.printEnvelopes(data, 0);
    ASSERT_EQ(output.runs, 1);
    EXPECT_EQ(output.mode, 0);
    ASSERT_EQ(output.pages.size(), 3u);
    const char *buyers[] = {"ACME", "BETA", "GAMMA"};
    for (int i = 0; i < 3; ++i) {
        const PreparedPage &page = output.pages.at(i);
        EXPECT_TRUE(page.find(QStringLiteral("mOdbiorca"))->text().startsWith(QLatin1String(buyers[i])));
        EXPECT_TRUE(page.find(QStringLiteral("mNadawca"))->text().startsWith(QStringLiteral("FIRMA")));
        EXPECT_TRUE(page.find(QStringLiteral("logo")));
    }
    // Kept for the second run, where the sender has to move up into the space the logo leaves.
    const qreal senderWithLogo = output.pages.at(0).find(QStringLiteral("mNadawca"))->rect.top();

    data.printLogo = false;
    envelopes.printEnvelopes(data, 1);
    EXPECT_EQ(output.mode, 1);
    ASSERT_EQ(output.pages.size(), 3u);
    EXPECT_FALSE(output.pages.at(0).find(QStringLiteral("logo")));
    EXPECT_LT(output.pages.at(0).find(QStringLiteral("mNadawca"))->rect.top(), senderWithLogo);

    // No pair, or a mode other than preview and print, outputs nothing.
    Envelope::PairList none;
    Envelope::Data empty(&none);
    EXPECT_TRUE(envelopes.printEnvelopes(empty, 0).empty());
    // Mode 2 still prepares and returns the three pages; the count of runs below stays at 2
    // because they are not passed on.
    EXPECT_EQ(envelopes.printEnvelopes(data, 2).size(), 3u);
    EXPECT_EQ(output.runs, 2);

    const QString pdf = env.path(QStringLiteral("koperty.pdf"));
    // These are the pages of the second run, the last one captured.
    ASSERT_TRUE(writeReportPdf(output.pages, pdf));
    const QString text = pdfText(pdf);
    for (const char *part : {"GAMMA", "Polna 5", "00-950 Warszawa", "Długa 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // Each person has a country, but this print did not ask for it.
    EXPECT_FALSE(text.contains(QStringLiteral("Polska")));
}
