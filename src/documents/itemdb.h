#pragma once

#include "aitem.h"

#include <QVariant>

#include <memory>

class RowStore;

// A line that keeps no values of its own: each getter reads, and each setter
// writes, one column of one row of a row store. Moving the row moves the line.
// A getter or setter of a column the store lacks throws RowStoreError, except
// the getters of Ident (empty text) and Wydano (0).
class itemDB : public Aitem
{
public:
    // The store is not owned and must outlive the line.
    itemDB(RowStore *store, int row);

    RowStore *store() const { return m_store; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    // Between edit() and post(), or after the list appended the row.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }

    void post() override { m_editing = false; }
    void edit() override { m_editing = true; }

    int getLp() const override;
    QString getIdent() const override;
    QString getNazwa() const override { return text("Nazwa"); }
    double getIlosc() const override { return number("Ilosc"); }
    QString getJm() const override { return text("Jm"); }
    double getNettoJedn() const override { return number("Netto_Jedn"); }
    QString getVat() const override { return text("Vat"); }
    double getNetto() const override { return number("Netto"); }
    double getKwotaVat() const override { return number("KwotaVat"); }
    double getBrutto() const override { return number("Brutto"); }
    double getBruttoJedn() const override { return number("Brutto_Jedn"); }
    QString getPkwiu() const override { return text("Pkwiu"); }
    QString getOpis() const override { return text("Opis"); }
    QString getKlasa() const override { return text("Klasa"); }
    double getNettoPr() const override { return number("NettoPr"); }
    double getRabatPr() const override { return number("RabatPr"); }
    double getRabatOld() const override { return number("RabatOld"); }
    double getWydano() const override;
    QString getKodTaryfy() const override { return text("KodTaryfy"); }
    QString getKraj() const override { return text("Kraj"); }

    void setLp(int lp) override;
    void setIdent(const QString &value) override { write("Ident", value); }
    void setNazwa(const QString &value) override { write("Nazwa", value); }
    void setJm(const QString &value) override { write("Jm", value); }
    void setKlasa(const QString &value) override { write("Klasa", value); }
    void setOpis(const QString &value) override { write("Opis", value); }
    void setPkwiu(const QString &value) override { write("Pkwiu", value); }
    void setIlosc(double value) override { write("Ilosc", value); }
    void setNettoJedn(double value) override { write("Netto_Jedn", value); }
    void setNetto(double value) override { write("Netto", value); }
    void setVat(const QString &value) override { write("vat", value); }
    void setKwotaVat(double value) override { write("KwotaVat", value); }
    void setBruttoJedn(double value) override { write("Brutto_Jedn", value); }
    void setBrutto(double value) override { write("Brutto", value); }
    void setNettoPr(double value) override { write("NettoPr", value); }
    void setRabatPr(double value) override { write("RabatPr", value); }
    void setRabatOld(double value) override { write("RabatOld", value); }
    void setWydano(double value) override { write("WYDANO", value); }
    void setKodTaryfy(const QString &value) override { write("KodTaryfy", value); }
    void setKraj(const QString &value) override { write("Kraj", value); }
    // Kept in the store's column STORED_ROW where it has one.
    QVariant storedRow() const override;
    void setStoredRow(const QVariant &row) override;

private:
    QString text(const char *column) const;
    double number(const char *column) const;
    void write(const char *column, const QVariant &value);

    RowStore *m_store;
    int m_row;
    bool m_editing = false;
};

// A line over the given row of the store.
std::unique_ptr<itemDB> newItemDB(RowStore *store, int row);
