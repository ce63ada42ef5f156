/*
 * Fits a bilingual template to the print language. The caption variables get their dictionary
 * texts, which print beside the Polish captions; for Polish the references to them are also cut
 * out of the template's texts, so that a caption does not print twice. These changes go into the
 * report's loaded layout and variables, so they must be made before its pages are prepared.
 * Objects are looked up by name and skipped when a template lacks them.
 */
#include "printlanguagecaptions.h"

#include "report.h"

#include <documents/printlanguagetexts.h>
#include <frame/dictionary.h>
#include <frame/textconversions.h>

#include <QRegularExpression>

static constexpr int s_czech = 3;
static constexpr int s_french = 4;

namespace {

// Whether a line of a caption holds words of its own once the references to the
// translated captions are taken out (another variable counts as words).
bool holdsWords(const QString &line, const QStringList &translations)
{
    // References go out with their brackets, then one letter or digit is enough: "[sFaktura]:"
    // leaves ":" and holds no words, while a variable that is not in the list keeps its letters
    // and counts.
    QString rest = line;
    for (const QString &variable : translations)
        rest.remove(QLatin1Char('[') + variable + QLatin1Char(']'));
    for (const QChar c : rest) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

// A caption of a bilingual template without its translation: "Sprzedawca
// ([sSprzedawcaT])" as "Sprzedawca", "Ilość\n[sIloscTowaru]" as "Ilość",
// "[sIloscTowaru]\n(ilość)" as "Ilość"; a caption that is a translation alone
// ("[sFaktura]") stays.
QString withoutTranslation(const QString &text, const QStringList &translations)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool words = false;
    for (const QString &line : lines)
        words = words || holdsWords(line, translations);
    // With no words on any line the translation is the whole caption, and removing it would leave
    // the object empty.
    if (!words)
        return text;
    QStringList kept;
    bool colon = false;
    for (QString line : lines) {
        if (!holdsWords(line, translations)) {
            // A dropped line may have carried the caption's colon, which is put back at the end:
            // "Ilość" above "[sIloscTowaru]:" becomes "Ilość:".
            colon = colon || line.trimmed().endsWith(QLatin1Char(':'));
            continue;
        }
        for (const QString &variable : translations) {
            const QString reference =
                    QRegularExpression::escape(QLatin1Char('[') + variable + QLatin1Char(']'));
            // Takes the reference away together with its slash or its own brackets: "Ilość /
            // [sIloscTowaru]" becomes "Ilość". This must come before the plain removal below,
            // which would leave the slash or an empty pair of brackets behind.
            const QRegularExpression beside(QStringLiteral("\\s*(?:/\\s*%1|\\(\\s*%1\\s*\\)|%1\\s*/)")
                                                    .arg(reference));
            line.remove(beside);
            line.remove(QRegularExpression(reference + QStringLiteral(":?\\s*")));
        }
        // What stood in brackets beside the translation is the caption now.
        static const QRegularExpression bracketed(QStringLiteral("^\\s*\\((.*)\\)(:?)\\s*$"));
        // Matches a line that stands wholly in brackets, with or without a colon after them:
        // "(ilość):" becomes "Ilość:".
        if (const auto match = bracketed.match(line); match.hasMatch()) {
            line = match.captured(1) + match.captured(2);
            if (!line.isEmpty())
                line[0] = line.at(0).toUpper();
        }
        kept << line;
    }
    QString result = kept.join(QLatin1Char('\n'));
    if (colon && !result.trimmed().endsWith(QLatin1Char(':')))
        result = result.trimmed() + QLatin1Char(':');
    return result;
}

} // namespace

void setCaptionVariables(Report &report, std::initializer_list<CaptionTerm> captions,
                         int language)
{
    QStringList translations;
    for (const CaptionTerm &caption : captions) {
        report.setVariable(QLatin1String(caption.variable),
                           quoteReportText(dictionaryText(caption.term, language)));
        translations << QLatin1String(caption.variable);
    }
    // In Polish the translation would repeat the Polish caption beside it; the
    // caption of the exemption's basis is translated apart from the dictionary.
    if (language == 0)
        printCaptionsOnce(report, translations << QStringLiteral("sPodstawaZwolnieniaT"));
}

void printCaptionsOnce(Report &report, const QStringList &translations)
{
    // Rewrites the layout itself, so the references stay gone for every later preparation of this
    // report. A text without an opening bracket cannot hold a reference and is passed over.
    for (ReportBand &band : report.layout().bands) {
        for (ReportObject &object : band.objects) {
            if (object.kind == ReportObjectKind::Text && object.text.contains(QLatin1Char('[')))
                object.text = withoutTranslation(object.text, translations);
        }
    }
    // The rows that print a Polish text again in the print language: the amount
    // in words and the reverse-charge statement.
    static const char *const repeated[][2] = {
            {"lblSlownieT", "lblSlownie"}, {"mSlownie", "mSlowniePl"}, {"mPodatekT", "mPodatek"}};
    for (const auto &[translation, polish] : repeated) {
        // The translated row is hidden when the Polish one exists; a template that has the
        // translated row alone keeps it.
        if (report.findObject(QLatin1String(polish)))
            showObject(report, translation, false);
    }
}

void setProcedureNotes(Report &report, int procedure, int language)
{
    report.setVariable(QStringLiteral("sPodtyp"), vatProcedureNote(procedure, 0));
    // A Polish document has the Polish note once.
    report.setVariable(QStringLiteral("sPodtypTranslate"),
                       language == 0 ? QString() : vatProcedureNote(procedure, language));
}

void setAmountColumnWidths(Report &report, int language)
{
    const auto width = [&report](const char *name, qreal value) {
        if (ReportObject *object = report.findObject(QLatin1String(name)))
            object->width = value;
    };
    const bool czech = language == s_czech;
    // The three widths add up to 184 by default, 188 in French and 194 in Czech, where the gross
    // value gives up 4 while the price gains 4 and the rate 10.
    width("lblWartBrutto", czech ? 70 : language == s_french ? 78 : 74);
    width("lblCenaBrutto", czech ? 74 : 70);
    width("lblVAT", czech ? 50 : 40);
}

void showObject(Report &report, const char *name, bool visible)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->visible = visible;
}

void showAmountColumns(Report &report, bool vatAmount, bool netPrice, bool netValue,
                       bool grossPrice, bool grossValue)
{
    showObject(report, "lblKwotaVAT", vatAmount);
    showObject(report, "lblCenaNetto", netPrice);
    showObject(report, "lblWartNetto", netValue);
    showObject(report, "lblCenaBrutto", grossPrice);
    showObject(report, "lblWartBrutto", grossValue);
}

void setObjectWidth(Report &report, const char *name, qreal width)
{
    if (ReportObject *object = report.findObject(QLatin1String(name)))
        object->width = width;
}

void setWidthToRightEdge(Report &report, const char *name, qreal right, qreal width)
{
    if (ReportObject *object = report.findObject(QLatin1String(name))) {
        // The left edge follows from the new width: with right 500 and width 80 the caption starts
        // at 420.
        object->width = width;
        object->left = right - width;
    }
}

QString exemptRateText(int language)
{
    static const char *const words[] = {"zw.", "exempt", "steuerfrei", "osv.", "exonéré",
                                        "oslob."};
    // A language outside 0 to 5 falls back to the Polish word instead of reading past the list;
    // the two functions below do the same.
    return QString::fromUtf8(words[language >= 0 && language <= 5 ? language : 0]);
}

QString notSubjectRateText(int language)
{
    static const char *const words[] = {"np.", "out of scope", "nicht steuerbar", "nepodléhá",
                                        "non soumis", "nepodlieha"};
    return QString::fromUtf8(words[language >= 0 && language <= 5 ? language : 0]);
}

QString notApplicableRateText(int language)
{
    static const char *const words[] = {"nd.", "not applicable", "entfällt", "netýká se",
                                        "sans objet", "netýka sa"};
    return QString::fromUtf8(words[language >= 0 && language <= 5 ? language : 0]);
}

QString rateWord(const QString &rate, int language)
{
    // The first two letters decide, and only in lower case, so "zw" and "zw." are treated alike.
    const QString head = rate.left(2);
    if (head == QLatin1String("zw"))
        return exemptRateText(language);
    // Polish returns the rate just as it came, unlike the exempt rate above, which takes the
    // list's word even in Polish: "zw" becomes "zw.".
    if (head == QLatin1String("np"))
        return language > 0 ? notSubjectRateText(language) : rate;
    if (head == QLatin1String("nd"))
        return language > 0 ? notApplicableRateText(language) : rate;
    // A rate such as "23" ends here, and the null string leaves the caller to print the number.
    return QString();
}
