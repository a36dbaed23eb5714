/*
 * Finds a component by object name through a hash of the root's descendants, built when a look-up
 * finds it empty.
 */
#include "forms/componentindex.h"

namespace forms {

QObject *ComponentIndex::find(const QString &name) const
{
    if (m_byName.isEmpty()) {
        const QList<QObject *> all = m_root->findChildren<QObject *>();
        m_byName.reserve(all.size());
        for (QObject *object : all)
            if (const QString n = object->objectName(); !n.isEmpty() && !m_byName.contains(n))
                m_byName.insert(n, object); // the first of a name wins
    }
    // A missing name, or a component since destroyed, yields null.
    return m_byName.value(name);
}

} // namespace forms
