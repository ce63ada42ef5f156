/*
 * Holds the fixed table of the line columns, finds a column's index by its field name, and
 * supplies the VAT rate texts to pick from. The order of the table rows is what gives each column
 * its index.
 */
#include "positionscolumns.h"

// Built once on the first call and then shared by reference. Inserting or moving a row shifts the
// index that positionColumnOf returns for the rows after it.
const QVector<PositionColumn> &positionColumns()
{
    static const QVector<PositionColumn> columns = {
        {QStringLiteral("LP"), QStringLiteral("Lp."), 25, true, false, false},
        {QStringLiteral("NAZWA"), QStringLiteral("Nazwa (rodzaj) towaru lub usługi"), 190,
         false, false, false},
        {QStringLiteral("PKWIU"), QStringLiteral("PKWiU"), 60, false, false, true},
        {QStringLiteral("ILOSC"), QStringLiteral("Ilość/Zakres"), 70, false, true, false},
        {QStringLiteral("JM"), QStringLiteral("Miara"), 40, false, false, false},
        {QStringLiteral("NETTO_JEDN"), QStringLiteral("Netto jedn."), 70, false, true, false},
        {QStringLiteral("NETTO"), QStringLiteral("Netto"), 70, false, true, false},
        {QStringLiteral("VAT"), QStringLiteral("VAT"), 30, false, false, false},
        {QStringLiteral("KWOTAVAT"), QStringLiteral("Kwota VAT"), 70, true, true, false},
        {QStringLiteral("BRUTTO_JEDN"), QStringLiteral("Brutto jedn."), 70, false, true, false},
        {QStringLiteral("BRUTTO"), QStringLiteral("Brutto"), 69, false, true, false},
        {QStringLiteral("RABATPR"), QStringLiteral("Rabat/Narzut %"), 83, false, true, true},
        {QStringLiteral("KLASA"), QStringLiteral("Klasa"), 70, false, false, true},
        {QStringLiteral("KRAJ"), QStringLiteral("Kraj"), 70, false, false, true},
        {QStringLiteral("KODTARYFY"), QStringLiteral("Kod taryfy celnej"), 90, false, false,
         true},
        {QStringLiteral("OPIS"), QStringLiteral("Opis"), 300, false, false, true},
    };
    return columns;
}

// The whole name has to match, in any case: "netto" gives 6, although NETTO_JEDN stands before it
// at 5. An unknown field gives -1, which must be tested before it is used as an index.
int positionColumnOf(const QString &field)
{
    const QVector<PositionColumn> &columns = positionColumns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The rates are texts because some are not numbers; fractions are written with a comma, as in
// "13,5".
QStringList vatPickList()
{
    return {QStringLiteral("0"),    QStringLiteral("4,8"), QStringLiteral("5"),
            QStringLiteral("5,2"),  QStringLiteral("7"),   QStringLiteral("8"),
            QStringLiteral("9"),    QStringLiteral("13,5"), QStringLiteral("19"),
            QStringLiteral("20"),   QStringLiteral("23"),  QStringLiteral("zw."),
            QStringLiteral("nd."),  QStringLiteral("np.")};
}
