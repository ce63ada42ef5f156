/*
 * Says in Polish what keeps an audit file from being written, or gives an empty text when nothing
 * does. problem() looks at the dialog's choices and the seller before any row exists;
 * rowsProblem() looks at the finished rows in the element tree. Both keep no state and stop at the
 * first problem, so the order of the tests decides what the user is told first. They share the
 * date bounds and token(), which makes a text of blanks count as missing.
 */
#include "jpkfilecheck.h"

#include "jpkelement.h"
#include "taxoffices.h"

#include <frame/textconversions.h>
#include <masterdata/vendor.h>

#include <QRegularExpression>

namespace {

// The days a file may name: the schemas' date type ends there.
const QDate s_firstDate(1900, 1, 1);
// Both bounds are inclusive, and the messages below spell the same dates out, so they have to
// change together.
const QDate s_lastDate(2030, 12, 31);

// One part of the address with its limits; `what` is UTF-8 and in the accusative, as it follows a
// verb in the messages.
struct AddressField
{
    QString text;
    const char *what;
    int maxLength;
    bool required;
};

QString tooLong(const char *what, int maxLength)
{
    return QStringLiteral("Skróć %1 sprzedawcy do %2 znaków")
            .arg(QString::fromUtf8(what))
            .arg(maxLength);
}

// The schemas read these texts as tokens: runs of blanks count as one and
// blanks at either end as none.
QString token(const QString &text)
{
    return text.simplified();
}

// Tests the country first, then the parts in table order. An empty country passes both country
// tests, and small letters are raised, so "pl" is accepted.
QString addressProblem(int writerKind, const Vendor &seller)
{
    const Address *a = seller.getAddress();
    // The invoice file takes the Polish address with every part but the
    // street and the flat; the VAT file only the town.
    const bool invoiceFile = writerKind == 0;
    const QString country = a->getCountryCode().trimmed().toUpper();
    if (invoiceFile && !country.isEmpty() && country != QLatin1String("PL"))
        return QStringLiteral("Plik JPK_FA przyjmuje tylko sprzedawcę z adresem w Polsce");
    static const QRegularExpression s_country(QStringLiteral("^[A-Z]{2}$"));
    if (!country.isEmpty() && !s_country.match(country).hasMatch())
        return QStringLiteral("Popraw kod kraju sprzedawcy (dwie litery, np. PL)");
    // The last column says whether a blank is refused: outside the invoice file only the town is
    // required, yet the lengths hold for every kind.
    const AddressField fields[] = {
        {a->getVoivodeship(), "województwo", 36, invoiceFile},
        {a->getCounty(), "powiat", 36, invoiceFile},
        {a->getCommune(), "gminę", 36, invoiceFile},
        {a->getStreet(), "ulicę", 65, false},
        {a->getHouseNumber(), "numer domu", 9, invoiceFile},
        {a->getFlatNumber(), "numer lokalu", 10, false},
        {a->getTown(), "miejscowość", 56, true},
        {a->getPostCode(), "kod pocztowy", 8, invoiceFile},
    };
    for (const AddressField &field : fields) {
        // Blanks that the schemas drop do not count towards the length.
        const QString text = token(field.text);
        if (text.isEmpty() && field.required)
            return QStringLiteral("Uzupełnij %1 sprzedawcy").arg(QString::fromUtf8(field.what));
        if (text.size() > field.maxLength)
            return tooLong(field.what, field.maxLength);
    }
    return QString();
}

} // namespace

QString JpkFileCheck::problem(int writerKind, const QDate &firstDay, const QDate &lastDay,
                              const QString &taxOfficeCode, const Vendor &seller)
{
    // Each day is held against both bounds because their order is tested only afterwards.
    if (!firstDay.isValid() || !lastDay.isValid() || firstDay < s_firstDate
            || lastDay > s_lastDate || lastDay < s_firstDate || firstDay > s_lastDate)
        return QStringLiteral("Wybierz okres między 1900-01-01 a 2030-12-31");
    // Equal days pass: a period of one day.
    if (firstDay > lastDay)
        return QStringLiteral("Data rozpoczęcia okresu jest późniejsza niż data zakończenia");
    if (!TaxOffices::isCode(taxOfficeCode))
        return QStringLiteral("Wybierz urząd skarbowy z listy");

    const QString nip = normalizeAccountNumber(seller.getNip());
    if (nip.isEmpty())
        return QStringLiteral("Uzupełnij NIP sprzedawcy");
    // The second and third digits may not both be zero: 1010000000 fits, 1000000000 does not.
    static const QRegularExpression s_nip(
            QStringLiteral("^[1-9]((\\d[1-9])|([1-9]\\d))\\d{7}$"));
    if (!s_nip.match(nip).hasMatch())
        return QStringLiteral("Popraw NIP sprzedawcy: dziesięć cyfr, bez liter");
    if (token(seller.getCompany()).isEmpty())
        return QStringLiteral("Uzupełnij nazwę sprzedawcy");
    // REGON is optional, so only a filled one is tested.
    static const QRegularExpression s_regon(QStringLiteral("^(\\d{9}|\\d{14})$"));
    const QString regon = seller.getRegon().trimmed();
    if (!regon.isEmpty() && !s_regon.match(regon).hasMatch())
        return QStringLiteral("Popraw REGON sprzedawcy: 9 albo 14 cyfr");
    return addressProblem(writerKind, seller);
}

// Goes through the root's direct children and skips those that are not listed rows.
QString JpkFileCheck::rowsProblem(const JpkElement &root)
{
    static const QStringList s_rows = {
        QStringLiteral("tns:Faktura"), QStringLiteral("tns:FakturaWiersz"),
        QStringLiteral("tns:SprzedazWiersz"), QStringLiteral("tns:ZakupWiersz")};
    static const QStringList s_numbers = {
        QStringLiteral("tns:P_2A"), QStringLiteral("tns:P_2B"),
        QStringLiteral("tns:DowodSprzedazy"), QStringLiteral("tns:DowodZakupu")};
    static const QStringList s_dates = {
        QStringLiteral("tns:P_1"), QStringLiteral("tns:P_6"),
        QStringLiteral("tns:DataWystawienia"), QStringLiteral("tns:DataSprzedazy"),
        QStringLiteral("tns:DataZakupu"), QStringLiteral("tns:DataWplywu")};
    // The rows' texts are the schemas' tokens of up to 256 characters.
    const int maxText = 256;
    for (const auto &row : root.children()) {
        if (!s_rows.contains(row->name()))
            continue;
        // Found before the leaves are tested, so that a message can name the document wherever its
        // number stands in the row.
        QString number;
        for (const QString &name : s_numbers) {
            if (const JpkElement *leaf = row->child(name))
                number = leaf->text();
        }
        for (const auto &leaf : row->children()) {
            if (s_dates.contains(leaf->name())) {
                const QDate date = QDate::fromString(leaf->text(), Qt::ISODate);
                // 2030-12-31 passes, 2031-01-01 is refused.
                if (date.isValid() && (date < s_firstDate || date > s_lastDate))
                    return QStringLiteral("Popraw datę %1 na dokumencie %2: dozwolone są daty "
                                          "od 1900-01-01 do 2030-12-31")
                            .arg(leaf->text(), number);
            } else if (token(leaf->text()).isEmpty()) {
                // Other leaves are named by what follows the prefix: tns:P_3A gives P_3A, and a
                // name without a colon stays whole, as indexOf() gives -1 and mid() starts at 0.
                const QString field = leaf->name() == QLatin1String("tns:P_3C")
                        ? QStringLiteral("nazwę sprzedawcy")
                        : leaf->name() == QLatin1String("tns:P_3D")
                                ? QStringLiteral("adres sprzedawcy")
                                : leaf->name().mid(leaf->name().indexOf(QLatin1Char(':')) + 1);
                return QStringLiteral("Uzupełnij %1 na dokumencie %2").arg(field, number);
            } else if (token(leaf->text()).size() > maxText) {
                return QStringLiteral("Skróć tekst „%1…” na dokumencie %2 do %3 znaków")
                        .arg(token(leaf->text()).left(30), number)
                        .arg(maxText);
            }
        }
    }
    return QString();
}
