#pragma once

// The figures of generated documents worked out from the VAT law and the
// documents' own rules, in exact decimals of this file's own: integers of a
// fixed scale (quantities, unit prices and quotes in ten-thousandths,
// amounts in grosze), products in 128 bits, every value rounded once, half
// away from zero (an end below half a grosz dropped, from half a grosz up a
// grosz). Nothing here calls into the program or includes its headers: the
// rate table, the register columns and the audit files' fields are written
// out from their own descriptions.
//
// The rules:
// - a line's value is its quantity times its unit price as typed (net on the
//   net basis, gross on the gross basis), rounded to the grosz;
// - a rate's sum is the sum of its lines' values; its VAT is the rate's share
//   of its net sum (net basis) or the part a gross sum holds, r / (100 + r)
//   of it (gross basis); the other of net and gross is the difference;
// - in złoty each rate's net and VAT are converted apart at the document's
//   quote over its units (the forint and the yen are quoted per 100), the
//   gross their sum;
// - a correction books its state less the state it corrects, each converted
//   at its own quote;
// - what was paid on an advance invoice is spread over the rates of its
//   order by their share of the order's gross, each share rounded, the last
//   rate in the order the lines name them taking what is left; each part's
//   VAT is the part it holds;
// - a final invoice closing a chain of advance invoices books, rate by rate,
//   the order's net and VAT less the net and VAT of that rate on the advance
//   invoices before it (VAT act art. 106f(3)), each advance spread as above
//   over the order as it stood when that advance invoice was issued.

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace law {

using Int = long long;
using Wide = __int128;

// n / d rounded half away from zero (d != 0).
inline Int divide(Wide n, Wide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Wide half = 2 * n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
    return Int(half);
}

// Every rate a line may carry: the rate table's fifteen, and 22 %, which
// lines of earlier years hold.
inline const QStringList &rateTable()
{
    static const QStringList rates = {
            QStringLiteral("0"),   QStringLiteral("4,8"), QStringLiteral("5"),
            QStringLiteral("5,2"), QStringLiteral("6,5"), QStringLiteral("7"),
            QStringLiteral("8"),   QStringLiteral("9"),   QStringLiteral("13,5"),
            QStringLiteral("19"),  QStringLiteral("20"),  QStringLiteral("23"),
            QStringLiteral("nd."), QStringLiteral("np."), QStringLiteral("zw."),
            QStringLiteral("22")};
    return rates;
}

// A rate's percentage in hundredths of a percent; 0 for "zw.", "np.", "nd.".
inline Int hundredths(const QString &rate)
{
    if (rate.isEmpty() || !rate.at(0).isDigit())
        return 0;
    const QStringList parts = rate.split(QLatin1Char(','));
    Int whole = parts.at(0).toLongLong() * 100;
    if (parts.size() > 1)
        whole += parts.at(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong();
    return whole;
}

// A currency: its code, how many units its quote is for, the range of its
// quotes in ten-thousandths.
struct Currency
{
    const char *code;
    int units;
    Int low;
    Int high;
};

inline const Currency s_currencies[] = {{"PLN", 1, 10000, 10000},
                                        {"EUR", 1, 40000, 46000},
                                        {"HUF", 100, 12500, 14500},
                                        {"JPY", 100, 34000, 39000}};

enum class Kind { Invoice, Bill, Eu, Export, Advance, Final, Rr, Foreign, Purchase };

inline const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Invoice: return "invoice";
    case Kind::Bill: return "bill";
    case Kind::Eu: return "EU invoice";
    case Kind::Export: return "export invoice";
    case Kind::Advance: return "advance invoice";
    case Kind::Final: return "final invoice";
    case Kind::Rr: return "RR invoice";
    case Kind::Foreign: return "foreign invoice";
    case Kind::Purchase: return "purchase invoice";
    }
    return "?";
}

struct Line
{
    QString rate;
    Int quantity; // ten-thousandths
    Int price;    // ten-thousandths of the currency, net or gross by the basis
};

struct State
{
    std::vector<Line> lines;
    Int quote; // ten-thousandths of a złoty for the currency's units
    QDate day;
};

struct Doc
{
    quint32 seed = 0;
    Kind kind = Kind::Invoice;
    const Currency *currency = &s_currencies[0];
    int basis = 0; // 0 net, 1 gross
    std::vector<State> states;
    QString number;
    QStringList corrections;
    // What an advance invoice was paid, in grosze of its currency (the whole
    // order's gross on a final invoice).
    Int paid = 0;
    // Its corrections stored without their links.
    bool unlinked = false;
    // A link of an advance chain after its first: the invoice before it, the
    // earlier links and what each was paid, in grosze of the currency.
    QString previous;
    QStringList earlierNumbers;
    std::vector<Int> earlier;
    // The order each earlier link was issued on (an order may be edited
    // between links); where empty, the document's own.
    std::vector<State> earlierOrders;
    // The corrections (by their state's index) opened at a second desk while
    // the one before them was still being made at the first: saved there,
    // they are refused, as the state they were opened from is no longer
    // the booked one, and are opened again.
    std::vector<size_t> secondDesk;

    Int received() const
    {
        Int sum = 0;
        for (Int p : earlier)
            sum += p;
        return sum;
    }
};

// Shapes whose booking is being mended on another line of work, each off
// until that mend is in:
// - correctedAdvanceInvoices: corrections of an advance invoice that is not
//   final. A correction of an advance invoice changes the order, not the
//   money received: it books nothing in the registers, the tax book or
//   JPK_VAT (the money is booked as the chain receives it).
// - unlinkedCorrections: a document's corrections stored, as earlier versions
//   stored them, without naming the correction each was made after (the
//   link cleared by raw SQL after the save: no road of this version stores
//   that). Each still books its own change.
struct Draws
{
    bool correctedAdvanceInvoices = false;
    bool unlinkedCorrections = false;
    // Links of advance chains corrected (chain()).
    bool correctedChainLinks = false;
    // The roads a correction takes (drawn from a sequence of their own, so
    // that the documents keep the shapes drawn before): a second or later
    // correction dated before the one before it, one made at a second desk,
    // an advance invoice's order of two rates of one gross, whose advance
    // falls on a half grosz of each.
    bool correctionRoads = false;
};

inline bool correctable(const Doc &doc, const Draws &draws)
{
    switch (doc.kind) {
    case Kind::Export:
    case Kind::Foreign:
    case Kind::Purchase: return false;
    case Kind::Advance: return draws.correctedAdvanceInvoices;
    default: return true;
    }
}

// ---- The figures ------------------------------------------------------------

inline Int lineValue(const Line &line)
{
    return divide(Wide(line.quantity) * line.price, 1000000);
}

struct Figure
{
    Int net = 0;
    Int vat = 0;
    Int gross() const { return net + vat; }
};

// The rates in the order the lines first name them.
inline std::vector<QString> rateOrder(const State &state)
{
    std::vector<QString> order;
    for (const Line &l : state.lines) {
        bool seen = false;
        for (const QString &r : order)
            seen = seen || r == l.rate;
        if (!seen)
            order.push_back(l.rate);
    }
    return order;
}

inline Int vatOfNet(Int net, const QString &rate)
{
    return divide(Wide(net) * hundredths(rate), 10000);
}

inline Int vatInGross(Int gross, const QString &rate)
{
    const Int r = hundredths(rate);
    return divide(Wide(gross) * r, 10000 + r);
}

// Each rate's net and VAT in the document's currency.
inline std::map<QString, Figure> rateFigures(const State &state, int basis)
{
    std::map<QString, Int> sums;
    for (const Line &l : state.lines)
        sums[l.rate] += lineValue(l);
    std::map<QString, Figure> figures;
    for (const auto &[rate, sum] : sums) {
        if (basis == 0)
            figures[rate] = {sum, vatOfNet(sum, rate)};
        else
            figures[rate] = {sum - vatInGross(sum, rate), vatInGross(sum, rate)};
    }
    return figures;
}

inline Figure total(const std::map<QString, Figure> &figures)
{
    Figure t;
    for (const auto &[rate, f] : figures) {
        t.net += f.net;
        t.vat += f.vat;
    }
    return t;
}

// An amount spread over the rates of an order by their share of its gross.
inline std::map<QString, Figure> spread(const State &state, int basis, Int amount)
{
    const std::map<QString, Figure> figures = rateFigures(state, basis);
    const std::vector<QString> order = rateOrder(state);
    const Int whole = total(figures).gross();
    std::map<QString, Figure> parts;
    Int given = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        Int part = amount - given;
        if (i + 1 < order.size()) {
            part = whole > 0 ? divide(Wide(figures.at(order[i]).gross()) * amount, whole) : 0;
            given += part;
        }
        const Int vat = vatInGross(part, order[i]);
        parts[order[i]] = {part - vat, vat};
    }
    return parts;
}

inline Int inZloty(Int amount, Int quote, int units)
{
    return divide(Wide(amount) * quote, Wide(units) * 10000);
}

inline std::map<QString, Figure> inZloty(const std::map<QString, Figure> &figures, Int quote,
                                         int units)
{
    std::map<QString, Figure> converted;
    for (const auto &[rate, f] : figures)
        converted[rate] = {inZloty(f.net, quote, units), inZloty(f.vat, quote, units)};
    return converted;
}

inline std::map<QString, Figure> minus(std::map<QString, Figure> a,
                                       const std::map<QString, Figure> &b)
{
    for (const auto &[rate, f] : b) {
        a[rate].net -= f.net;
        a[rate].vat -= f.vat;
    }
    return a;
}

// What the k-th row of a document books per rate in its currency and in
// złoty: the document's state (the paid part of an advance invoice), or a
// correction's state less the one before it.
struct Booked
{
    std::map<QString, Figure> own;
    std::map<QString, Figure> zloty;
};

// What an advance or final invoice settles per rate in its currency: the
// part paid on an advance invoice; on a final invoice the order's figures
// less those of each advance invoice before it, each spread over its own
// order (the whole order on one alone). A rate an earlier advance invoice
// carried and the final order no longer has is, by the law, taken off too:
// the final invoice states minus that advance's part of it.
inline std::map<QString, Figure> settled(const Doc &doc)
{
    if (doc.kind != Kind::Final)
        return spread(doc.states[0], doc.basis, doc.paid);
    std::map<QString, Figure> left = rateFigures(doc.states[0], doc.basis);
    for (size_t i = 0; i < doc.earlier.size(); ++i) {
        const State &order = i < doc.earlierOrders.size() ? doc.earlierOrders[i] : doc.states[0];
        left = minus(left, spread(order, doc.basis, doc.earlier[i]));
    }
    return left;
}

inline Booked booked(const Doc &doc, size_t k)
{
    const int units = doc.currency->units;
    auto stateOf = [&](size_t s) {
        return rateFigures(doc.states[s], doc.basis);
    };
    const bool advance = doc.kind == Kind::Advance || doc.kind == Kind::Final;
    if (k > 0 && doc.kind == Kind::Advance)
        return {};
    if (k == 0) {
        const auto own = advance ? settled(doc) : stateOf(0);
        return {own, inZloty(own, doc.states[0].quote, units)};
    }
    return {minus(stateOf(k), stateOf(k - 1)),
            minus(inZloty(stateOf(k), doc.states[k].quote, units),
                  inZloty(stateOf(k - 1), doc.states[k - 1].quote, units))};
}

// The register's eleven columns: net at 23, 8, 5 and 0 %, exempt, not
// subject, other rates; VAT at 23, 8, 5 % and other rates.
enum Column { N23, N8, N5, N0, NZW, NNP, NX, V23, V8, V5, VX, Columns };
using Buckets = std::array<Int, Columns>;

inline Buckets buckets(const std::map<QString, Figure> &figures)
{
    Buckets b{};
    for (const auto &[rate, f] : figures) {
        if (rate == QLatin1String("23")) {
            b[N23] += f.net;
            b[V23] += f.vat;
        } else if (rate == QLatin1String("8")) {
            b[N8] += f.net;
            b[V8] += f.vat;
        } else if (rate == QLatin1String("5")) {
            b[N5] += f.net;
            b[V5] += f.vat;
        } else if (rate == QLatin1String("0")) {
            b[N0] += f.net;
        } else if (rate == QLatin1String("zw.")) {
            b[NZW] += f.net;
        } else if (rate == QLatin1String("np.") || rate == QLatin1String("nd.")) {
            b[NNP] += f.net;
        } else {
            b[NX] += f.net;
            b[VX] += f.vat;
        }
    }
    return b;
}

inline Int netOf(const Buckets &b)
{
    return b[N23] + b[N8] + b[N5] + b[N0] + b[NZW] + b[NNP] + b[NX];
}

inline Int vatOf(const Buckets &b)
{
    return b[V23] + b[V8] + b[V5] + b[VX];
}

// JPK_FA's fields in the document's currency: P_13_1/P_14_1 "stawka
// podstawowa" (23 and 22 %), P_13_2/P_14_2 "stawka obniżona pierwsza" (8 and
// 7 %), P_13_3/P_14_3 "stawka obniżona druga" (5 %), P_13_4/P_14_4 the other
// rates, P_13_6 0 %, P_13_7 exempt; P_15 the gross of all.
enum Field { F1N, F1V, F2N, F2V, F3N, F3V, F4N, F4V, F0, FZW, FNP, Fields };
using InvoiceFields = std::array<Int, Fields>;

inline InvoiceFields invoiceFields(const std::map<QString, Figure> &figures)
{
    InvoiceFields f{};
    for (const auto &[rate, figure] : figures) {
        const Int r = hundredths(rate);
        auto add = [&](Field n, Field v) {
            f[n] += figure.net;
            f[v] += figure.vat;
        };
        if (rate == QLatin1String("0"))
            f[F0] += figure.net;
        else if (rate == QLatin1String("zw."))
            f[FZW] += figure.net;
        else if (rate == QLatin1String("np.") || rate == QLatin1String("nd."))
            f[FNP] += figure.net;
        else if (r == 2300 || r == 2200)
            add(F1N, F1V);
        else if (r == 800 || r == 700)
            add(F2N, F2V);
        else if (r == 500)
            add(F3N, F3V);
        else
            add(F4N, F4V);
    }
    return f;
}

// An amount as the files write it: a dot, two places, a minus for a negative.
inline QString dotted(Int grosze)
{
    const Int a = grosze < 0 ? -grosze : grosze;
    return QStringLiteral("%1%2.%3")
            .arg(grosze < 0 ? QStringLiteral("-") : QString())
            .arg(a / 100)
            .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// An amount as the tab and the printouts show it: spaces between thousands,
// a decimal comma.
inline QString shownAmount(Int grosze)
{
    const Int a = grosze < 0 ? -grosze : grosze;
    QString whole = QString::number(a / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    return QStringLiteral("%1%2,%3")
            .arg(grosze < 0 ? QStringLiteral("-") : QString(), whole)
            .arg(a % 100, 2, 10, QLatin1Char('0'));
}

using Leaves = std::map<QString, QString>;

inline Leaves invoiceFileLeaves(const InvoiceFields &f)
{
    Leaves leaves;
    const char *names[] = {"P_13_1", "P_14_1", "P_13_2", "P_14_2",
                           "P_13_3", "P_14_3", "P_13_4", "P_14_4"};
    Int gross = 0;
    for (int i = 0; i < 8; ++i) {
        leaves[QLatin1String(names[i])] = dotted(f[size_t(i)]);
        gross += f[size_t(i)];
    }
    leaves[QStringLiteral("P_13_5")] = dotted(0);
    leaves[QStringLiteral("P_14_5")] = dotted(0);
    if (f[F0] != 0)
        leaves[QStringLiteral("P_13_6")] = dotted(f[F0]);
    if (f[FZW] != 0)
        leaves[QStringLiteral("P_13_7")] = dotted(f[FZW]);
    leaves[QStringLiteral("P_15")] = dotted(gross + f[F0] + f[FZW] + f[FNP]);
    return leaves;
}

// JPK_VAT's sales fields by the schema's words: K_10 "zwolnione od
// podatku"; K_11 "poza terytorium kraju"; K_13 "opodatkowane stawką 0%";
// K_15/K_16 "stawką 5%"; K_17/K_18 "stawką 7% albo 8%"; K_19/K_20 "stawką 22%
// albo 23%"; K_21 "Wewnątrzwspólnotowa dostawa towarów" and K_22 "Eksport
// towarów" for the 0 % supply of such an invoice. Another rate has no field.
enum VatField { K10, K11, K0, K15, K16, K17, K18, K19, K20, KNONE_N, KNONE_V, VatFields };
using VatFigures = std::array<Int, VatFields>;

inline VatField vatFieldOf(const QString &rate)
{
    if (rate == QLatin1String("zw."))
        return K10;
    if (rate == QLatin1String("np.") || rate == QLatin1String("nd."))
        return K11;
    switch (hundredths(rate)) {
    case 0: return K0;
    case 500: return K15;
    case 700:
    case 800: return K17;
    case 2200:
    case 2300: return K19;
    default: return KNONE_N;
    }
}

inline VatFigures vatFigures(const std::map<QString, Figure> &zloty)
{
    VatFigures f{};
    for (const auto &[rate, figure] : zloty) {
        const VatField field = vatFieldOf(rate);
        f[field] += figure.net;
        if (field == K15 || field == K17 || field == K19 || field == KNONE_N)
            f[size_t(field) + 1] += figure.vat;
    }
    return f;
}

inline bool withoutField(const VatFigures &f)
{
    return f[KNONE_N] != 0 || f[KNONE_V] != 0;
}

// The K leaves of a sales row; kind 8 an intra-EU, 12 an export invoice.
inline Leaves vatFileLeaves(const VatFigures &f, int kind)
{
    Leaves leaves;
    auto node = [&](const char *name, Int value) {
        if (value != 0)
            leaves[QLatin1String(name)] = dotted(value);
    };
    auto pair = [&](const char *net, const char *vat, VatField n, VatField v) {
        if (f[n] != 0 || f[v] != 0) {
            leaves[QLatin1String(net)] = dotted(f[n]);
            leaves[QLatin1String(vat)] = dotted(f[v]);
        }
    };
    node("K_10", f[K10]);
    node("K_11", f[K11]);
    node(kind == 8 ? "K_21" : kind == 12 ? "K_22" : "K_13", f[K0]);
    pair("K_15", "K_16", K15, K16);
    pair("K_17", "K_18", K17, K18);
    pair("K_19", "K_20", K19, K20);
    return leaves;
}

inline std::string show(const Buckets &b)
{
    std::ostringstream out;
    for (Int v : b)
        out << v << ' ';
    return out.str();
}

inline std::string show(const Leaves &leaves)
{
    std::string out;
    for (const auto &[key, value] : leaves)
        out += (key + QLatin1Char('=') + value + QLatin1Char(' ')).toStdString();
    return out;
}

// ---- The draws --------------------------------------------------------------

// A decimal of up to four places in ten-thousandths: a whole number of
// `digits` places drawn, then its last 0 to 4 places made decimals.
template<typename Rng>
Int drawDecimal(Rng &rng, Int maxWhole)
{
    const int places = int(rng() % 5);
    static const Int tens[] = {1, 10, 100, 1000, 10000};
    const Int units = 1 + Int(rng() % quint64(maxWhole * tens[places]));
    return units * tens[4 - places];
}

inline QString decimalText(Int tenThousandths)
{
    const Int a = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    QString text = QStringLiteral("%1%2,%3")
                           .arg(tenThousandths < 0 ? QStringLiteral("-") : QString())
                           .arg(a / 10000)
                           .arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

inline Doc generate(quint32 seed, int index, const Draws &draws)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    Doc doc;
    doc.seed = seed;
    doc.kind = Kind(pick(9));
    doc.currency = &s_currencies[pick(4)];
    doc.basis = doc.kind == Kind::Export ? 0 : pick(2);
    const QStringList &rates = rateTable();
    const bool abroad = doc.kind == Kind::Eu || doc.kind == Kind::Export;
    // An intra-EU or export invoice's supply is at 0 % (or outside the
    // country); some carry a Polish rate beside it.
    const QString polish = rates.at(pick(int(rates.size())));
    const bool withPolish = abroad && pick(3) != 0;
    auto rate = [&] {
        if (!abroad)
            return rates.at(pick(int(rates.size())));
        if (withPolish && pick(3) == 0)
            return polish;
        return pick(4) == 0 ? QStringLiteral("np.") : QStringLiteral("0");
    };
    auto quote = [&] {
        return doc.currency->low + Int(rng() % quint64(doc.currency->high - doc.currency->low + 1));
    };
    // Foreign amounts priced so that a document stays within millions.
    const Int maxPrice = doc.currency->units == 100 ? 200000 : 5000;
    auto line = [&] {
        return Line{rate(), drawDecimal(rng, pick(3) == 0 ? 1000 : 20), drawDecimal(rng, maxPrice)};
    };
    State first;
    first.quote = quote();
    first.day = QDate(2017, 1 + pick(12), 1 + pick(28));
    for (int i = 0, n = 1 + pick(5); i < n; ++i)
        first.lines.push_back(line());
    doc.states.push_back(first);
    const int chain = correctable(doc, draws) ? pick(4) : 0;
    for (int k = 1; k <= chain; ++k) {
        State next = doc.states.back();
        next.quote = quote();
        // The same month or one of the next two.
        next.day = QDate(next.day.year(), next.day.month(), 1)
                           .addMonths(pick(3))
                           .addDays(pick(28));
        // A later day than the state before (an RR invoice's corrections are
        // listed under its number, one row a day).
        if (next.day <= doc.states.back().day)
            next.day = doc.states.back().day.addDays(1);
        for (Line &l : next.lines) {
            const int what = pick(10);
            if (what < 3)
                l.price = drawDecimal(rng, maxPrice);
            else if (what < 5)
                l.quantity = l.quantity == 0 ? drawDecimal(rng, 20) : 0;
        }
        if (pick(10) < 3) {
            next.lines.push_back(line());
            // A line typed into a correction takes a rate of the rate list,
            // which no longer has 22 %.
            if (next.lines.back().rate == QLatin1String("22"))
                next.lines.back().rate = QStringLiteral("23");
        }
        // A line taken off: a correction keeps it, at no quantity.
        if (next.lines.size() > 1 && pick(10) < 2)
            next.lines[size_t(pick(int(next.lines.size())))].quantity = 0;
        doc.states.push_back(next);
    }
    // What an advance invoice is paid: a part of the order, drawn in grosze.
    if (doc.kind == Kind::Advance) {
        const Int gross = total(rateFigures(first, doc.basis)).gross();
        doc.paid = gross <= 1 ? gross : 1 + Int(rng() % quint64(gross));
    } else if (doc.kind == Kind::Final) {
        doc.paid = total(rateFigures(first, doc.basis)).gross();
    }
    if (draws.unlinkedCorrections && chain > 1)
        doc.unlinked = pick(2) == 0;
    if (draws.correctionRoads) {
        std::mt19937 roads(seed ^ 0x70ad5e1fu);
        auto draw = [&](int n) { return int(roads() % quint32(n)); };
        for (size_t k = 2; k < doc.states.size(); ++k) {
            // Dated before the correction before it, after the document; an
            // RR invoice's corrections are listed under its number, one a day.
            const QDate first = doc.states[0].day.addDays(1);
            const int room = int(first.daysTo(doc.states[k - 1].day));
            if (doc.kind != Kind::Rr && room > 0 && draw(3) == 0)
                doc.states[k].day = first.addDays(draw(room));
            if (draw(4) == 0)
                doc.secondDesk.push_back(k);
        }
        // An order of two rates of one gross: what is paid on it falls on
        // half a grosz of each when it is odd.
        if (doc.kind == Kind::Advance && draw(3) == 0) {
            Line twin = doc.states[0].lines[0];
            do {
                twin.rate = rates.at(draw(int(rates.size())));
            } while (twin.rate == doc.states[0].lines[0].rate);
            doc.basis = 1;
            doc.states[0].lines = {doc.states[0].lines[0], twin};
            doc.states.resize(1);
            doc.secondDesk.clear();
            const Int gross = total(rateFigures(doc.states[0], doc.basis)).gross();
            doc.paid = gross <= 1 ? gross : 1 + 2 * Int(roads() % quint64(gross / 2));
        }
    }
    doc.number = QStringLiteral("D%1/2017").arg(index);
    for (size_t k = 1; k < doc.states.size(); ++k)
        doc.corrections << QStringLiteral("K%1/%2/2017").arg(k).arg(index);
    return doc;
}

// The order edited before a later link of its chain, one time in three
// (always with `always`): a line's price changed, a line at a rate the order
// lacks added, or a line taken off (which may take a rate with it). False
// when the order stays.
template<typename Rng>
bool editOrder(Rng &rng, const Doc &doc, State &order, bool always = false,
               bool correction = false)
{
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    if (!always && pick(3) != 0)
        return false;
    const Int maxPrice = doc.currency->units == 100 ? 200000 : 5000;
    switch (pick(3)) {
    case 0:
        order.lines[size_t(pick(int(order.lines.size())))].price = drawDecimal(rng, maxPrice);
        return true;
    case 1: {
        const std::vector<QString> named = rateOrder(order);
        QStringList others;
        for (const QString &r : rateTable()) {
            // A line typed into a correction takes a rate of the rate list,
            // which no longer has 22 %.
            if (correction && r == QLatin1String("22"))
                continue;
            if (std::find(named.begin(), named.end(), r) == named.end())
                others << r;
        }
        order.lines.push_back(Line{others.at(pick(int(others.size()))), drawDecimal(rng, 20),
                                   drawDecimal(rng, maxPrice)});
        return true;
    }
    default:
        if (order.lines.size() < 2)
            return false;
        // A correction keeps a line taken off, at no quantity.
        if (correction)
            order.lines[size_t(pick(int(order.lines.size())))].quantity = 0;
        else
            order.lines.erase(order.lines.begin() + pick(int(order.lines.size())));
        return true;
    }
}

// An advance chain grown from a drawn advance invoice: one to three advance
// invoices of the order, each paid a part of what is left (across days and
// months, each at its own quote), then, usually, the final invoice, which
// settles the rest. Before a later link the order is sometimes edited
// (editOrder); each link is issued on the order as it then stands. With
// draws.correctedChainLinks one link in five is corrected before the next is
// issued: a correction of an advance invoice brings the order the later
// links are issued on, one of the final invoice changes the order it
// closed. Empty when the drawn invoice starts no chain (one third of them,
// an order too small to split).
inline std::vector<Doc> chain(Doc first, int index, const Draws &draws = Draws())
{
    std::vector<Doc> links;
    if (first.kind != Kind::Advance)
        return links;
    std::mt19937 rng(first.seed ^ 0x5eedc4a1u);
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    if (pick(3) == 0)
        return links;
    first.states.resize(1);
    first.corrections.clear();
    first.unlinked = false;
    first.secondDesk.clear();
    const Int gross = total(rateFigures(first.states[0], first.basis)).gross();
    int advances = 1 + pick(3);
    const bool final = pick(4) != 0 || advances == 1;
    if (gross < advances + 1)
        return links;
    // The order's edits draw from their own sequence, so that the chains
    // drawn before edits were drawn keep their shape.
    std::mt19937 edits(first.seed ^ 0x0ed17ed1u);
    std::vector<Int> earlier;
    std::vector<State> orders;
    QStringList numbers;
    Int left = gross;
    Int received = 0;
    QDate day = first.states[0].day;
    State order = first.states[0];
    for (int j = 0; j <= advances; ++j) {
        const bool closing = j == advances;
        if (closing && !final)
            break;
        const Int later = advances - j - (final ? 0 : 1);
        if (j > 0) {
            // An edit that leaves less than a grosz for this link and each
            // after it is dropped.
            State edited = order;
            if (editOrder(edits, first, edited)) {
                const Int rest = total(rateFigures(edited, first.basis)).gross() - received;
                if (rest - later >= 1) {
                    order = edited;
                    left = rest;
                }
            }
        }
        Doc link = first;
        link.states[0].lines = order.lines;
        link.kind = closing ? Kind::Final : Kind::Advance;
        link.earlier = earlier;
        link.earlierOrders = orders;
        link.earlierNumbers = numbers;
        if (j > 0) {
            // A later day, the same month or one of the next two, in the year.
            day = day.addDays(1 + pick(60));
            if (day.year() != first.states[0].day.year())
                break;
            link.states[0].day = day;
            link.states[0].quote = first.currency->low
                    + Int(rng() % quint64(first.currency->high - first.currency->low + 1));
            link.previous = links.back().number;
            link.number = QStringLiteral("D%1-%2/2017").arg(index).arg(j + 1);
        }
        // Each advance is paid a part of what is left, leaving at least a
        // grosz for each advance after it and for the final invoice.
        link.paid = closing ? left : 1 + Int(rng() % quint64(left - later));
        left -= link.paid;
        received += link.paid;
        earlier.push_back(link.paid);
        orders.push_back(order);
        numbers << link.number;
        if (draws.correctedChainLinks && edits() % 5 == 0) {
            State corrected = order;
            editOrder(edits, first, corrected, true, true);
            corrected.day = day.addDays(1 + int(edits() % 20));
            corrected.quote = first.currency->low
                    + Int(edits() % quint64(first.currency->high - first.currency->low + 1));
            // Every link after it keeps a grosz to be paid.
            const Int rest = total(rateFigures(corrected, first.basis)).gross() - received;
            if (corrected.day.year() == day.year() && (closing || rest >= later)) {
                link.states.push_back(corrected);
                link.corrections << QStringLiteral("KZ%1-%2/2017").arg(index).arg(j + 1);
                if (!closing) {
                    order = corrected;
                    left = rest;
                    day = corrected.day;
                }
            }
        }
        links.push_back(link);
    }
    return links;
}

inline std::string describe(const Doc &doc)
{
    std::ostringstream out;
    out << "seed " << doc.seed << ": " << kindName(doc.kind) << ' ' << doc.number.toStdString()
        << " in " << doc.currency->code << (doc.basis ? " gross" : " net") << " basis";
    if (doc.unlinked)
        out << ", corrections stored without links";
    if (doc.kind == Kind::Advance || doc.kind == Kind::Final)
        out << ", paid " << dotted(doc.paid).toStdString();
    if (!doc.previous.isEmpty()) {
        out << ", after " << doc.previous.toStdString() << " (received";
        for (Int p : doc.earlier)
            out << ' ' << dotted(p).toStdString();
        out << ')';
        // The orders earlier links were issued on, where the order was edited since.
        auto same = [](const std::vector<Line> &a, const std::vector<Line> &b) {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i].rate != b[i].rate || a[i].quantity != b[i].quantity
                    || a[i].price != b[i].price)
                    return false;
            }
            return true;
        };
        for (size_t i = 0; i < doc.earlierOrders.size(); ++i) {
            if (same(doc.earlierOrders[i].lines, doc.states[0].lines))
                continue;
            out << ", " << doc.earlierNumbers.value(int(i)).toStdString() << " on";
            for (const Line &l : doc.earlierOrders[i].lines)
                out << ' ' << decimalText(l.quantity).toStdString() << " x "
                    << decimalText(l.price).toStdString() << " at " << l.rate.toStdString();
        }
    }
    for (size_t k : doc.secondDesk)
        out << ", correction " << k << " at a second desk";
    out << ',';
    for (size_t k = 0; k < doc.states.size(); ++k) {
        out << (k == 0 ? " issued " : "; correction ")
            << doc.states[k].day.toString(Qt::ISODate).toStdString() << " at "
            << decimalText(doc.states[k].quote).toStdString() << ':';
        for (const Line &l : doc.states[k].lines)
            out << ' ' << decimalText(l.quantity).toStdString() << " x "
                << decimalText(l.price).toStdString() << " at " << l.rate.toStdString();
    }
    return out.str();
}

} // namespace law
