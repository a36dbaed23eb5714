#pragma once

// The windows' components by what they do, as the build wrote them into geometry.json
// (render_windows --geometry), for the drivers that run inside the program's own process (the
// Wayland driver, the benchmarks' probe): they reach its widgets by name, and cannot ask its
// windows' classes, which the unchanged binary holds. ORVANEL_GEOMETRY_FILE is the file's path,
// as the build defines it for them.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

class WindowRoles {
public:
    WindowRoles()
    {
        QFile file(QStringLiteral(ORVANEL_GEOMETRY_FILE));
        if (file.open(QIODevice::ReadOnly))
            m_described = QJsonDocument::fromJson(file.readAll()).object();
        if (m_described.isEmpty())
            qFatal("no windows described in %s", ORVANEL_GEOMETRY_FILE);
    }

    // A command's button: the selection window's ("selection") start and end, the sheet's
    // ("sheet") standardScoring, allScoring, answers and clear.
    QString command(const char *window, const char *role) const
    {
        return name(m_described[QLatin1String(window)][u"commands"][QLatin1String(role)]);
    }
    // A label of the sheet's score line: outOf, score, caption, passHint.
    QString scoreLine(const char *role) const
    {
        return name(m_described[u"sheet"][u"scoreLine"][QLatin1String(role)]);
    }
    QString heading() const { return name(m_described[u"sheet"][u"heading"]); }
    // The sheet's check box of choice c of question q.
    QString box(int q, int c) const
    {
        return name(m_described[u"sheet"][u"choiceBoxes"][q - 1][c - 1]);
    }

private:
    static QString name(const QJsonValue &value)
    {
        if (!value.isString())
            qFatal("geometry.json names no such component");
        return value.toString();
    }

    QJsonObject m_described;
};
