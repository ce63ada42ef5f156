/*
 * Holds one document line entirely in memory, as plain fields behind the getters and setters of
 * the line interface. A setter stores just its own value: changing the quantity or a unit price
 * leaves the net, VAT and gross amounts as they were, so a caller that changes one must bring the
 * others into line itself. Besides its twenty values a line can carry a stored row, which
 * saveItems looks at to keep what the list does not write. The functions declared at the end
 * create such lines and copy values between lines of either form.
 */
#pragma once

#include "aitem.h"

#include <memory>

// A line that keeps its twenty values in memory: the lines of every document
// object's item list.
class item : public Aitem
{
public:
    // The setters write straight to the fields, so there is no pending state to open or close; a
    // change counts at once, with or without these calls.
    void post() override {}
    void edit() override {}

    int getLp() const override { return m_lp; }
    QString getIdent() const override { return m_ident; }
    QString getNazwa() const override { return m_nazwa; }
    double getIlosc() const override { return m_ilosc; }
    QString getJm() const override { return m_jm; }
    double getNettoJedn() const override { return m_nettoJedn; }
    QString getVat() const override { return m_vat; }
    double getNetto() const override { return m_netto; }
    double getKwotaVat() const override { return m_kwotaVat; }
    double getBrutto() const override { return m_brutto; }
    double getBruttoJedn() const override { return m_bruttoJedn; }
    QString getPkwiu() const override { return m_pkwiu; }
    QString getOpis() const override { return m_opis; }
    QString getKlasa() const override { return m_klasa; }
    double getNettoPr() const override { return m_nettoPr; }
    double getRabatPr() const override { return m_rabatPr; }
    double getRabatOld() const override { return m_rabatOld; }
    double getWydano() const override { return m_wydano; }
    QString getKodTaryfy() const override { return m_kodTaryfy; }
    QString getKraj() const override { return m_kraj; }

    void setLp(int lp) override { m_lp = lp; }
    void setIdent(const QString &value) override { m_ident = value; }
    void setNazwa(const QString &value) override { m_nazwa = value; }
    void setJm(const QString &value) override { m_jm = value; }
    void setKlasa(const QString &value) override { m_klasa = value; }
    void setOpis(const QString &value) override { m_opis = value; }
    void setPkwiu(const QString &value) override { m_pkwiu = value; }
    void setIlosc(double value) override { m_ilosc = value; }
    void setNettoJedn(double value) override { m_nettoJedn = value; }
    void setNetto(double value) override { m_netto = value; }
    void setVat(const QString &value) override { m_vat = value; }
    void setKwotaVat(double value) override { m_kwotaVat = value; }
    void setBruttoJedn(double value) override { m_bruttoJedn = value; }
    void setBrutto(double value) override { m_brutto = value; }
    void setNettoPr(double value) override { m_nettoPr = value; }
    void setRabatPr(double value) override { m_rabatPr = value; }
    void setRabatOld(double value) override { m_rabatOld = value; }
    void setWydano(double value) override { m_wydano = value; }
    void setKodTaryfy(const QString &value) override { m_kodTaryfy = value; }
    void setKraj(const QString &value) override { m_kraj = value; }
    // Stays an invalid QVariant until setStoredRow is called, which saveItems takes as a line
    // without a stored row.
    QVariant storedRow() const override { return m_storedRow; }
    void setStoredRow(const QVariant &row) override { m_storedRow = row; }

private:
    // Numbers start at 0 and texts as null strings, so a new line can be read before anything is
    // set.
    int m_lp = 0;
    QString m_ident;
    QString m_nazwa;
    QString m_jm;
    QString m_klasa;
    QString m_pkwiu;
    double m_ilosc = 0;
    double m_nettoJedn = 0;
    double m_netto = 0;
    QString m_vat;
    double m_kwotaVat = 0;
    double m_bruttoJedn = 0;
    double m_brutto = 0;
    double m_nettoPr = 0;
    double m_rabatPr = 0;
    double m_rabatOld = 0;
    // Held as a double like the amounts, though saveItems cuts it to a whole number when the list
    // writes it.
    double m_wydano = 0;
    QString m_opis;
    QString m_kodTaryfy;
    QString m_kraj;
    QVariant m_storedRow;
};

// The caller owns the line; loadItems fills one and then moves it into the list.
std::unique_ptr<Iitem> newItem();
// A new in-memory line with the twenty values of another line of either form
// (a row line is copied as a snapshot of its current row).
std::unique_ptr<Iitem> copyItem(const Iitem &line);
// Writes the twenty values of one line into another through its setters;
// without withWydano the issue mark is left out (a store without WYDANO).
void copyItemValues(const Iitem &from, Iitem &to, bool withWydano = true);
