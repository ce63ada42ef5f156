#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// An exact decimal amount: whole hundred-millionths in a 64-bit integer, products and
// quotients formed in 128 bits. Every rounding is half away from zero and happens once,
// where the caller names the places: an end below half of the last place is dropped,
// from half up it carries (112,02496 -> 112,02; 2,00005 at four places -> 2,0001).
// A value that leaves the range (about 9,2e10) or a division by zero makes the result
// invalid; an invalid value stays invalid through every operation, reads as 0 in its
// units and text, and as its approximate magnitude (NaN after a division by zero) in
// toDouble(), so that a limit check on the double refuses it.
class Money
{
public:
    static constexpr int kPlaces = 8;

    constexpr Money() = default;

    static Money fromUnits(qint64 units);
    static Money fromInt(qint64 whole);
    // Decimal text: blanks dropped, "," or "." as the decimal separator, an optional sign.
    // Rounded once from its digits to `places` (0..8). Empty when it is no number.
    static std::optional<Money> parse(const QString &text, int places = kPlaces);
    // parse(), or zero for a text that is no number.
    static Money fromText(const QString &text, int places = kPlaces);
    // The shortest decimal text of the double, rounded once to `places` (the driver
    // hands a stored NUMERIC(18,4) as a double).
    static Money fromDouble(double value, int places = kPlaces);

    qint64 units() const { return m_units; }
    bool isValid() const { return m_valid; }
    bool isZero() const { return m_units == 0; }
    double toDouble() const;
    // Rounded to `decimals` (0..8) and written with exactly that many: 1234,50.
    QString toText(int decimals, QChar separator = QLatin1Char(',')) const;

    Money rounded(int places) const;

    // a * b rounded once to `places`.
    static Money product(const Money &a, const Money &b, int places);
    // a * b / c rounded once to `places`; invalid when c is 0.
    static Money mulDiv(const Money &a, const Money &b, const Money &c, int places);
    // a / b rounded once to `places`; invalid when b is 0.
    static Money quotient(const Money &a, const Money &b, int places);

    Money operator-() const;
    Money &operator+=(const Money &other);
    Money &operator-=(const Money &other);
    friend Money operator+(Money a, const Money &b) { return a += b; }
    friend Money operator-(Money a, const Money &b) { return a -= b; }
    friend bool operator==(const Money &a, const Money &b)
    {
        return a.m_units == b.m_units && a.m_valid == b.m_valid;
    }
    friend bool operator!=(const Money &a, const Money &b) { return !(a == b); }
    friend bool operator<(const Money &a, const Money &b) { return a.m_units < b.m_units; }
    friend bool operator>(const Money &a, const Money &b) { return b < a; }
    friend bool operator<=(const Money &a, const Money &b) { return !(b < a); }
    friend bool operator>=(const Money &a, const Money &b) { return !(a < b); }

private:
    static Money invalid(double approximate);
    static Money outOfRange(__int128 units);

    qint64 m_units = 0;
    bool m_valid = true;
    double m_approximate = 0;
};

// The VAT in a net amount at `rate` per cent, rounded once: net * rate / 100.
Money vatOfNet(const Money &net, const Money &rate, int places = 2);
// The VAT held in a gross amount at `rate` per cent, rounded once:
// gross * rate / (100 + rate); 0 for the rate -100.
Money vatInGross(const Money &gross, const Money &rate, int places = 2);
// amount * quote / units rounded once: a conversion at a quote given for `units`
// units of the currency (1, 100 ...); `units` of 0 counts as 1.
Money converted(const Money &amount, const Money &quote, qint64 units, int places = 2);
// A rate text as money: "23" -> 23, "5,5" -> 5,5; 0 for "", "zw.", "np.", "nd." and
// anything that is no number.
Money vatRateMoney(const QString &rate);

// The double of an amount rounded once, from its shortest decimal text, to `places`:
// for the doubles that carry a document's values between its parts.
double roundMoney(double value, int places);
