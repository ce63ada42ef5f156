#pragma once

// The figures of generated documents as the rules give them, computed apart
// from the program's views and writers: the documents drawn from a seed, each
// state's rates, their register columns in złoty, the invoice file's fields
// in the document's currency and the audit files' leaves.

#include <frame/amounts.h>
#include <frame/vatratetexts.h>
#include <issuing/controller/positionscolumns.h>

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace figures {


enum class DocKind { Invoice, Bill, Eu, Export, Advance, Final, Rr, Foreign };

inline const char *kindName(DocKind kind)
{
    switch (kind) {
    case DocKind::Invoice: return "invoice";
    case DocKind::Bill: return "bill";
    case DocKind::Eu: return "EU invoice";
    case DocKind::Export: return "export invoice";
    case DocKind::Advance: return "advance invoice";
    case DocKind::Final: return "final invoice";
    case DocKind::Rr: return "RR invoice";
    case DocKind::Foreign: return "foreign invoice";
    }
    return "?";
}

struct Money
{
    const char *code;
    int units;
    qint64 lowQuote;  // in ten-thousandths
    qint64 highQuote;
};

inline const Money s_monies[] = {{"PLN", 1, 10000, 10000},
                          {"EUR", 1, 40000, 46000},
                          {"HUF", 100, 12500, 14500},
                          {"JPY", 100, 34000, 39000}};

struct Line
{
    QString rate;
    int quantity;
    qint64 price; // grosze of the document's currency, net or gross by the basis
};

struct State
{
    std::vector<Line> lines;
    qint64 quote; // ten-thousandths
};

struct Doc
{
    quint32 seed;
    DocKind kind;
    const Money *money;
    int basis;
    std::vector<State> states;
    QString number;
    QStringList corrections;
    // What an advance invoice says was paid on it (a final one with what is
    // left to pay), as stored: the amount its register row spreads.
    qint64 paid = 0;
    // The day of each state when drawn across the year; none: January.
    std::vector<QDate> days;

    QDate on(size_t state) const;
};

inline QDate issuedOn(int state)
{
    return QDate(2017, 1, 2 + 5 * state);
}

inline QDate Doc::on(size_t state) const
{
    return state < days.size() ? days[state] : issuedOn(int(state));
}

inline bool correctable(DocKind kind)
{
    return kind != DocKind::Export && kind != DocKind::Foreign;
}

// Every rate the program stores a line at: the rate list's, the VAT cell's
// and 22 %, which rate lists of earlier years hold.
inline QStringList everyRate()
{
    QStringList rates = knownVatRates();
    for (const QString &rate : vatPickList() + QStringList{QStringLiteral("22")}) {
        if (!rates.contains(rate))
            rates << rate;
    }
    return rates;
}

inline Doc generate(quint32 seed, int index)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    Doc doc;
    doc.seed = seed;
    doc.kind = DocKind(pick(8));
    doc.money = &s_monies[pick(4)];
    doc.basis = doc.kind == DocKind::Export ? 0 : pick(2);
    // Intra-EU and export supplies carry no Polish rate.
    const QStringList rates = doc.kind == DocKind::Eu || doc.kind == DocKind::Export
            ? QStringList{QStringLiteral("0"), QStringLiteral("np.")}
            : everyRate();
    auto quote = [&] {
        return doc.money->lowQuote
               + qint64(rng() % quint32(doc.money->highQuote - doc.money->lowQuote + 1));
    };
    auto line = [&] {
        return Line{rates.at(pick(int(rates.size()))), 1 + pick(3), 1 + qint64(rng() % 500000)};
    };
    State first;
    first.quote = quote();
    for (int i = 0, n = 1 + pick(4); i < n; ++i)
        first.lines.push_back(line());
    doc.states.push_back(first);
    const int chain = correctable(doc.kind) ? pick(4) : 0;
    for (int k = 1; k <= chain; ++k) {
        State next = doc.states.back();
        next.quote = quote();
        for (Line &l : next.lines) {
            const int what = pick(10);
            if (what < 3)
                l.price = 1 + qint64(rng() % 500000);
            else if (what < 5)
                l.quantity = l.quantity == 0 ? 1 + pick(3) : 0;
        }
        if (pick(10) < 3)
            next.lines.push_back(line());
        if (next.lines.size() > 1 && pick(10) < 2)
            next.lines.erase(next.lines.begin() + pick(int(next.lines.size())));
        doc.states.push_back(next);
    }
    doc.number = QStringLiteral("D%1/2017").arg(index);
    for (int k = 1; k <= chain; ++k)
        doc.corrections << QStringLiteral("K%1/%2/2017").arg(k).arg(index);
    return doc;
}

// ---- Further draws, each from its own generator seeded by the document's
// seed, so that the draws above stay what they were.

// An intra-EU or export invoice with Polish rates beside its 0 % supply: a
// line of a rate of the rate table and the VAT cell put in place of some of
// its lines, and sometimes one added.
inline void drawPolishRatesAbroad(Doc &doc)
{
    if (doc.kind != DocKind::Eu && doc.kind != DocKind::Export)
        return;
    std::mt19937 rng(doc.seed ^ 0x9e3779b9u);
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    const QStringList rates = everyRate();
    if (pick(3) == 0)
        return;
    const QString rate = rates.at(pick(int(rates.size())));
    for (State &state : doc.states) {
        if (state.lines.size() > 1)
            state.lines[size_t(pick(int(state.lines.size())))].rate = rate;
        else
            state.lines.push_back(Line{rate, 1 + pick(3), 1 + qint64(rng() % 500000)});
    }
}

// The document issued in January or December of 2017, its corrections
// from a drawn one on in the next month (a December invoice's in January
// 2018).
inline void drawAcrossTheYear(Doc &doc)
{
    std::mt19937 rng(doc.seed ^ 0x85ebca6bu);
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    const QDate month(2017, pick(2) == 0 ? 1 : 12, 1);
    const size_t later = 1 + size_t(pick(int(doc.states.size()) + 1));
    doc.days.clear();
    for (size_t k = 0; k < doc.states.size(); ++k)
        doc.days.push_back((k >= later ? month.addMonths(1) : month).addDays(1 + 5 * int(k)));
}

inline std::string describe(const Doc &doc)
{
    std::ostringstream out;
    out << "seed " << doc.seed << ": " << kindName(doc.kind) << ' ' << doc.number.toStdString()
        << " in " << doc.money->code << (doc.basis ? " gross" : " net") << " basis,";
    for (size_t k = 0; k < doc.states.size(); ++k) {
        out << (k == 0 ? " issued " : "; correction ")
            << doc.on(k).toString(Qt::ISODate).toStdString() << " at " << doc.states[k].quote
            << ':';
        for (const Line &l : doc.states[k].lines)
            out << ' ' << l.quantity << " x " << l.price << " at " << l.rate.toStdString();
    }
    return out.str();
}

// ---- The oracle: every figure by the rules, in whole grosze.

// n / d rounded half away from zero.
inline qint64 divide(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return qint64(n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d)));
}

// A rate text's rate in hundredths of a percent; 0 for "zw.", "np.", "nd.".
inline qint64 hundredths(const QString &rate)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+)(?:,([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = number.match(rate);
    if (!m.hasMatch())
        return 0;
    return m.captured(1).toLongLong() * 100
           + m.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
}

// Each rate's net and VAT in the document's currency: the VAT of the rate's
// net sum added to it, or the VAT contained in its gross sum taken out.
inline std::map<QString, std::pair<qint64, qint64>> rateFigures(const State &state, int basis)
{
    std::map<QString, qint64> sums;
    for (const Line &l : state.lines)
        sums[l.rate] += l.quantity * l.price;
    std::map<QString, std::pair<qint64, qint64>> figures;
    for (const auto &[rate, sum] : sums) {
        const qint64 r = hundredths(rate);
        const qint64 vat = basis == 0 ? divide(__int128(sum) * r, 10000)
                                      : divide(__int128(sum) * r, 10000 + r);
        figures[rate] = {basis == 0 ? sum : sum - vat, vat};
    }
    return figures;
}

// What was paid on an advance invoice spread over the rates of its order as
// the printed invoice spreads it: each rate its share of the order's gross
// (rounded), the rate that comes last in the lines what is left; each part's
// VAT taken out of it.
inline std::map<QString, std::pair<qint64, qint64>> partFigures(const State &state, int basis,
                                                        qint64 paid)
{
    const auto figures = rateFigures(state, basis);
    std::vector<QString> order;
    for (const Line &l : state.lines) {
        if (std::find(order.begin(), order.end(), l.rate) == order.end())
            order.push_back(l.rate);
    }
    qint64 total = 0;
    for (const auto &[rate, figure] : figures)
        total += figure.first + figure.second;
    std::map<QString, std::pair<qint64, qint64>> parts;
    qint64 given = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const auto &figure = figures.at(order[i]);
        qint64 part = paid - given;
        if (i + 1 < order.size()) {
            part = total > 0 ? std::llround(double(figure.first + figure.second) / 100
                                            / (double(total) / 100) * (double(paid) / 100)
                                            * 100)
                             : 0;
            given += part;
        }
        const qint64 r = hundredths(order[i]);
        const qint64 vat = divide(__int128(part) * r, 10000 + r);
        parts[order[i]] = {part - vat, vat};
    }
    return parts;
}

// The eleven register columns, in the order the views name them.
enum Column { N23, N8, N5, N0, NZW, NNP, NX, V23, V8, V5, VX, Columns };
using Buckets = std::array<qint64, Columns>;

inline Buckets buckets(const std::map<QString, std::pair<qint64, qint64>> &figures)
{
    Buckets b{};
    for (const auto &[rate, figure] : figures) {
        const auto [net, vat] = figure;
        if (rate == QLatin1String("23")) {
            b[N23] += net;
            b[V23] += vat;
        } else if (rate == QLatin1String("8")) {
            b[N8] += net;
            b[V8] += vat;
        } else if (rate == QLatin1String("5")) {
            b[N5] += net;
            b[V5] += vat;
        } else if (rate == QLatin1String("0")) {
            b[N0] += net;
        } else if (rate == QLatin1String("zw.")) {
            b[NZW] += net;
        } else if (rate == QLatin1String("np.") || rate == QLatin1String("nd.")) {
            b[NNP] += net;
        } else {
            b[NX] += net;
            b[VX] += vat;
        }
    }
    return b;
}

// An amount at a quote over its units, rounded once to the grosz, half away
// from zero (the tax law's rule).
inline qint64 inZloty(qint64 amount, qint64 quote, int units)
{
    return divide(__int128(amount) * quote, __int128(units) * 10000);
}

// Each rate's net and VAT converted apart, then put in the buckets.
inline Buckets inZloty(const std::map<QString, std::pair<qint64, qint64>> &figures,
                       const State &state, const Money &money)
{
    std::map<QString, std::pair<qint64, qint64>> converted;
    for (const auto &[rate, figure] : figures)
        converted[rate] = {inZloty(figure.first, state.quote, money.units),
                           inZloty(figure.second, state.quote, money.units)};
    return buckets(converted);
}

inline Buckets minus(const Buckets &a, const Buckets &b)
{
    Buckets d{};
    for (int i = 0; i < Columns; ++i)
        d[size_t(i)] = a[size_t(i)] - b[size_t(i)];
    return d;
}

inline qint64 netOf(const Buckets &b)
{
    return b[N23] + b[N8] + b[N5] + b[N0] + b[NZW] + b[NNP] + b[NX];
}

inline qint64 vatOf(const Buckets &b)
{
    return b[V23] + b[V8] + b[V5] + b[VX];
}

// A state's register columns in złoty at its own quote.
inline Buckets stateInZloty(const Doc &doc, size_t k)
{
    return inZloty(rateFigures(doc.states[k], doc.basis), doc.states[k], *doc.money);
}

// The register row of the document (k = 0) or of its k-th correction: the
// document's state, an advance invoice's parts; a correction's change is its
// state less the state before it as that was booked (an advance invoice's
// corrections are measured against its whole order).
inline Buckets registerRow(const Doc &doc, size_t k)
{
    const bool advance = doc.kind == DocKind::Advance || doc.kind == DocKind::Final;
    if (k == 0 && advance)
        return inZloty(partFigures(doc.states[0], doc.basis, doc.paid), doc.states[0],
                       *doc.money);
    if (k == 0)
        return stateInZloty(doc, 0);
    // A correction of an advance invoice that is not the final one changes
    // the order; no money moved, so nothing is booked.
    if (doc.kind == DocKind::Advance)
        return Buckets{};
    return minus(stateInZloty(doc, k), stateInZloty(doc, k - 1));
}

// The invoice file's fields in the document's currency: 23 and 22 %, 8 and
// 7 %, 5 %, every other rate, then 0 %, exempt, not subject.
enum Field { F1N, F1V, F2N, F2V, F3N, F3V, F4N, F4V, F0, FZW, FNP, Fields };
using FileFields = std::array<qint64, Fields>;

inline FileFields fileFields(const std::map<QString, std::pair<qint64, qint64>> &figures)
{
    FileFields f{};
    for (const auto &[rate, figure] : figures) {
        const auto [net, vat] = figure;
        const qint64 r = hundredths(rate);
        auto add = [&](Field n, Field v) {
            f[n] += net;
            f[v] += vat;
        };
        if (rate == QLatin1String("0"))
            f[F0] += net;
        else if (rate == QLatin1String("zw."))
            f[FZW] += net;
        else if (rate == QLatin1String("np.") || rate == QLatin1String("nd."))
            f[FNP] += net;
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

inline FileFields fileRow(const Doc &doc, size_t k)
{
    const bool advance = doc.kind == DocKind::Advance || doc.kind == DocKind::Final;
    if (k == 0 && advance)
        return fileFields(partFigures(doc.states[0], doc.basis, doc.paid));
    const FileFields after = fileFields(rateFigures(doc.states[k], doc.basis));
    if (k == 0)
        return after;
    const FileFields before = fileFields(rateFigures(doc.states[k - 1], doc.basis));
    FileFields d{};
    for (int i = 0; i < Fields; ++i)
        d[size_t(i)] = after[size_t(i)] - before[size_t(i)];
    return d;
}

inline QString text(qint64 grosze)
{
    return formatAmountDot(double(grosze) / 100, 2);
}

// The leaves a file row must hold, by name, as the writers write them.
using Leaves = QMap<QString, QString>;

inline Leaves invoiceFileLeaves(const FileFields &f)
{
    Leaves leaves;
    const char *names[] = {"P_13_1", "P_14_1", "P_13_2", "P_14_2", "P_13_3",
                           "P_14_3", "P_13_4", "P_14_4"};
    qint64 gross = 0;
    for (int i = 0; i < 8; ++i) {
        leaves.insert(QLatin1String(names[i]), text(f[size_t(i)]));
        gross += f[size_t(i)];
    }
    leaves.insert(QStringLiteral("P_13_5"), text(0));
    leaves.insert(QStringLiteral("P_14_5"), text(0));
    if (f[F0] != 0)
        leaves.insert(QStringLiteral("P_13_6"), text(f[F0]));
    if (f[FZW] != 0)
        leaves.insert(QStringLiteral("P_13_7"), text(f[FZW]));
    leaves.insert(QStringLiteral("P_15"), text(gross + f[F0] + f[FZW] + f[FNP]));
    return leaves;
}

// The sales fields of JPK_VAT by the schema's documentation of each: K_10
// "na terytorium kraju, zwolnione od podatku"; K_11 "poza terytorium kraju";
// K_13 "na terytorium kraju, opodatkowane stawką 0%"; K_15/K_16 "stawką 5%";
// K_17/K_18 "stawką 7% albo 8%"; K_19/K_20 "stawką 22% albo 23%"; K_21
// "Wewnątrzwspólnotowa dostawa towarów"; K_22 "Eksport towarów". A rate of
// another number has no field. Only the 0 % supply of an intra-EU (8) or
// export (12) invoice is that supply: a Polish rate on it is a sale in the
// country, with its tax.
enum VatField { K10, K11, K0, K15, K16, K17, K18, K19, K20, KNONE_N, KNONE_V, VatFields };
using VatFigures = std::array<qint64, VatFields>;

// The field of a rate text's net (the tax goes to the field after it);
// KNONE_N for a rate the schema has no field for.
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

// One state's figures per field in złoty, each rate's net and VAT
// converted apart at the state's quote; the sales outside the country
// ("np." and "nd.", no rate at all) each converted apart too, as the
// register books them, and added up in their one field.
inline VatFigures vatFigures(const std::map<QString, std::pair<qint64, qint64>> &figures,
                             const State &state, const Money &money)
{
    VatFigures f{};
    for (const auto &[rate, figure] : figures) {
        const VatField field = vatFieldOf(rate);
        f[field] += inZloty(figure.first, state.quote, money.units);
        if (field == K15 || field == K17 || field == K19 || field == KNONE_N)
            f[size_t(field) + 1] += inZloty(figure.second, state.quote, money.units);
    }
    return f;
}

// The fields of the document's row (k = 0) or of its k-th correction's (the
// change from the state before). The file declares what the register books
// (the schema: "Podatek należny wg ewidencji sprzedaży"), and the register
// books the rates outside 23, 8, 5 and 0 % together, their sum converted
// once (`registerRow`): the grosz that one conversion gains or loses over
// the rates converted apart stays in the row, with the rates without a
// field when there are any, else with the larger of the 7 and 22 % parts.
inline VatFigures vatRow(const Doc &doc, size_t k)
{
    // An advance invoice's own row holds the parts of what was paid; its
    // corrections are measured against its whole order.
    const bool parts = k == 0 && (doc.kind == DocKind::Advance || doc.kind == DocKind::Final);
    // A correction of an advance invoice that is not the final one books
    // nothing (registerRow).
    if (k > 0 && doc.kind == DocKind::Advance)
        return VatFigures{};
    auto figuresOf = [&](size_t s) {
        return parts ? partFigures(doc.states[0], doc.basis, doc.paid)
                     : rateFigures(doc.states[s], doc.basis);
    };
    auto stateFigures = [&](size_t s) {
        return vatFigures(figuresOf(s), doc.states[s], *doc.money);
    };
    VatFigures f = stateFigures(k);
    // The 7 and 22 % parts, which the register holds among its other rates.
    auto otherParts = [&](size_t s, qint64 *net7, qint64 *vat7, qint64 *net22, qint64 *vat22) {
        for (const auto &[rate, figure] : figuresOf(s)) {
            const qint64 r = hundredths(rate);
            const qint64 n = inZloty(figure.first, doc.states[s].quote, doc.money->units);
            const qint64 v = inZloty(figure.second, doc.states[s].quote, doc.money->units);
            if (r == 700) {
                *net7 += n;
                *vat7 += v;
            } else if (r == 2200) {
                *net22 += n;
                *vat22 += v;
            }
        }
    };
    qint64 net7 = 0, vat7 = 0, net22 = 0, vat22 = 0;
    otherParts(k, &net7, &vat7, &net22, &vat22);
    if (k > 0) {
        const VatFigures before = stateFigures(k - 1);
        for (int i = 0; i < VatFields; ++i)
            f[size_t(i)] -= before[size_t(i)];
        qint64 bn7 = 0, bv7 = 0, bn22 = 0, bv22 = 0;
        otherParts(k - 1, &bn7, &bv7, &bn22, &bv22);
        net7 -= bn7;
        vat7 -= bv7;
        net22 -= bn22;
        vat22 -= bv22;
    }
    const Buckets booked = registerRow(doc, k);
    auto settle = [&](qint64 rest, VatField none, VatField seven, VatField twentyTwo,
                      qint64 part7, qint64 part22) {
        if (rest == 0)
            return;
        if (f[KNONE_N] != 0 || f[KNONE_V] != 0 || (part7 == 0 && part22 == 0))
            f[none] += rest;
        else if (std::llabs(part22) >= std::llabs(part7))
            f[twentyTwo] += rest;
        else
            f[seven] += rest;
    };
    settle(booked[NX] - (net7 + net22 + f[KNONE_N]), KNONE_N, K17, K19, net7, net22);
    settle(booked[VX] - (vat7 + vat22 + f[KNONE_V]), KNONE_V, K18, K20, vat7, vat22);
    return f;
}

// Whether the row holds a sale at a rate the file has no field for.
inline bool withoutField(const VatFigures &f)
{
    return f[KNONE_N] != 0 || f[KNONE_V] != 0;
}

// The K fields of a sales row of JPK_VAT.
inline Leaves vatFileLeaves(const VatFigures &f, int kind)
{
    Leaves leaves;
    auto node = [&](const char *name, qint64 value) {
        if (value != 0)
            leaves.insert(QLatin1String(name), text(value));
    };
    auto pair = [&](const char *net, const char *vat, VatField n, VatField v) {
        if (f[n] != 0 || f[v] != 0) {
            leaves.insert(QLatin1String(net), text(f[n]));
            leaves.insert(QLatin1String(vat), text(f[v]));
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
    for (qint64 v : b)
        out << v << ' ';
    return out.str();
}

// A register row as read: its eleven columns and its gross and VAT.
struct Row
{
    Buckets buckets{};
    qint64 gross = 0;
    qint64 vat = 0;
};

} // namespace figures
