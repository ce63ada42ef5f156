/*
 * Builds a tree of XML elements in memory and streams it out depth first. Children, attributes and
 * namespace declarations are written in the order they were added, and a repeated name is added
 * again, not replaced, so callers must build in file order.
 */
#include "jpkelement.h"

#include <QHash>
#include <QXmlStreamWriter>

JpkElement::JpkElement(const QString &qualifiedName) : m_name(qualifiedName) {}

void JpkElement::setAttribute(const QString &name, const QString &value)
{
    m_attributes.append({name, value});
}

void JpkElement::declareNamespace(const QString &prefix, const QString &uri)
{
    m_namespaces.append({prefix, uri});
}

QString JpkElement::qualified(const QString &name) const
{
    if (name.contains(QLatin1Char(':')))
        return name;
    const qsizetype colon = m_name.indexOf(QLatin1Char(':'));
    // A parent without a prefix has none to pass on.
    if (colon < 0)
        return name;
    // A file names the same few elements thousands of times: each qualified
    // name is made once and shared by every element that bears it.
    // They are kept by the parent's name, which the parent holds already.
    thread_local QHash<QString, QHash<QString, QString>> names;
    QHash<QString, QString> &ofParent = names[m_name];
    auto found = ofParent.constFind(name);
    // For "P_1" under "tns:Faktura" the colon is at 3, so left(4) gives "tns:" and the stored name
    // is "tns:P_1".
    if (found == ofParent.constEnd())
        found = ofParent.insert(name, m_name.left(colon + 1) + name);
    return *found;
}

JpkElement *JpkElement::appendChild(const QString &name)
{
    m_children.push_back(std::make_unique<JpkElement>(qualified(name)));
    // The pointer survives later appends: a growing vector moves the unique_ptrs, not the
    // elements.
    return m_children.back().get();
}

void JpkElement::setChildText(const QString &name, const QString &text)
{
    appendChild(name)->setText(text);
}

const JpkElement *JpkElement::child(const QString &qualifiedName) const
{
    // The name is compared as given, prefix included: "P_1" does not find "tns:P_1".
    for (const auto &element : m_children) {
        if (element->m_name == qualifiedName)
            return element.get();
    }
    return nullptr;
}

void JpkElement::write(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(m_name);
    // The stream writer takes attributes only between the start tag and the first content.
    for (const auto &declaration : m_namespaces) {
        if (declaration.first.isEmpty())
            writer.writeAttribute(QStringLiteral("xmlns"), declaration.second);
        else
            writer.writeAttribute(QStringLiteral("xmlns:") + declaration.first,
                                  declaration.second);
    }
    for (const auto &attribute : m_attributes)
        writer.writeAttribute(attribute.first, attribute.second);
    // Text is written for a leaf only; once an element has children, its own text is ignored.
    if (m_children.empty()) {
        writer.writeCharacters(m_text);
    } else {
        for (const auto &element : m_children)
            element->write(writer);
    }
    writer.writeEndElement();
}
