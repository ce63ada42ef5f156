/*
 * Creates in-memory lines and copies lines through the Iitem interface, so source and target may
 * be of different kinds.
 */
#include "item.h"

std::unique_ptr<Iitem> newItem()
{
    return std::make_unique<item>();
}

std::unique_ptr<Iitem> copyItem(const Iitem &line)
{
    std::unique_ptr<Iitem> copy = newItem();
    copyItemValues(line, *copy);
    return copy;
}

// Values are taken over as they stand, without recalculation, and the stored row goes along. A
// field added to Iitem must be added here too, or copies lose it.
void copyItemValues(const Iitem &from, Iitem &to, bool withWydano)
{
    to.setLp(from.getLp());
    to.setIdent(from.getIdent());
    to.setNazwa(from.getNazwa());
    to.setJm(from.getJm());
    to.setKlasa(from.getKlasa());
    to.setPkwiu(from.getPkwiu());
    to.setIlosc(from.getIlosc());
    to.setNettoJedn(from.getNettoJedn());
    to.setNetto(from.getNetto());
    to.setVat(from.getVat());
    to.setKwotaVat(from.getKwotaVat());
    to.setBruttoJedn(from.getBruttoJedn());
    to.setBrutto(from.getBrutto());
    to.setNettoPr(from.getNettoPr());
    to.setRabatPr(from.getRabatPr());
    to.setRabatOld(from.getRabatOld());
    // Otherwise the target keeps its own value.
    if (withWydano)
        to.setWydano(from.getWydano());
    to.setOpis(from.getOpis());
    to.setKodTaryfy(from.getKodTaryfy());
    to.setKraj(from.getKraj());
    to.setStoredRow(from.storedRow());
}
