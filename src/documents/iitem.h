#pragma once

#include <QString>
#include <QVariant>

// One document line: what is sold, how much, at which unit prices and VAT
// rate, with its net, VAT and gross values and discount fields. Lines live in
// memory (item) or are the current row of a row store (itemDB).
class Iitem
{
public:
    virtual ~Iitem() = default;

    // basis 0 computes the line from the net unit price, 1 from the gross one.
    // An empty VAT text is first replaced by defaultVat.
    virtual void calculate(int basis, const QString &defaultVat) = 0;
    // Replaces the discount RabatOld contained in the unit price of the basis
    // by RabatPr. The line's values are not recomputed.
    virtual void applyDiscount(int basis) = 0;
    // Fills the line from the goods record; the line stays as it is when the
    // goods are not found. The caller computes the line afterwards.
    virtual void fillFromGoods(const QString &ident, bool limitToStock) = 0;
    // Finish and begin an edit of the line (a row store line only).
    virtual void post() = 0;
    virtual void edit() = 0;

    virtual int getLp() const = 0;
    virtual QString getIdent() const = 0;
    virtual QString getNazwa() const = 0;
    virtual double getIlosc() const = 0;
    virtual QString getJm() const = 0;
    virtual double getNettoJedn() const = 0;
    virtual QString getVat() const = 0;
    virtual double getNetto() const = 0;
    virtual double getKwotaVat() const = 0;
    virtual double getBrutto() const = 0;
    virtual double getBruttoJedn() const = 0;
    virtual QString getPkwiu() const = 0;
    virtual QString getOpis() const = 0;
    virtual QString getKlasa() const = 0;
    virtual double getNettoPr() const = 0;
    virtual double getRabatPr() const = 0;
    virtual double getRabatOld() const = 0;
    virtual double getWydano() const = 0;
    virtual QString getKodTaryfy() const = 0;
    virtual QString getKraj() const = 0;

    virtual void setLp(int lp) = 0;
    virtual void setIdent(const QString &value) = 0;
    virtual void setNazwa(const QString &value) = 0;
    virtual void setJm(const QString &value) = 0;
    virtual void setKlasa(const QString &value) = 0;
    virtual void setOpis(const QString &value) = 0;
    virtual void setPkwiu(const QString &value) = 0;
    virtual void setIlosc(double value) = 0;
    virtual void setNettoJedn(double value) = 0;
    virtual void setNetto(double value) = 0;
    virtual void setVat(const QString &value) = 0;
    virtual void setKwotaVat(double value) = 0;
    virtual void setBruttoJedn(double value) = 0;
    virtual void setBrutto(double value) = 0;
    virtual void setNettoPr(double value) = 0;
    virtual void setRabatPr(double value) = 0;
    virtual void setRabatOld(double value) = 0;
    virtual void setWydano(double value) = 0;
    virtual void setKodTaryfy(const QString &value) = 0;
    virtual void setKraj(const QString &value) = 0;

    // The row a line was read back from (a StoredLine), invalid for a line
    // that was never stored. A save of the same document into the same table
    // takes from it what the line's own values do not say.
    virtual QVariant storedRow() const { return QVariant(); }
    virtual void setStoredRow(const QVariant &row) { Q_UNUSED(row); }
};
