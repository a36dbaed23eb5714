#include "forms/errorreport.h"

#include "platform/system.h"

#include "exam/checked.h"

#include <QDebug>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace forms {

namespace {

// The error box's title is the program's, as the task bar names it (from the desktop entry). It is
// not the application's display name, which Qt would append to every window's title, and the
// windows' titles are fixed ("Orvanel", "回答用紙").
constexpr QStringView ErrorBoxTitle = u"Orvanel 過去問題採点";

} // namespace

void reportError(QWidget *owner, const std::exception &error)
{
    const QString what = QString::fromLocal8Bit(error.what());
    const QString text = dynamic_cast<const exam::OverflowError *>(&error)
                             ? u"整数オーバーフローが発生しました。"_s
                             : u"内部エラーが発生しました。"_s;
    // Written to standard error too, as desktop programs log theirs: that line is what a user can
    // quote in a report, and what the end-to-end tests watch for.
    qCritical().noquote() << u"orvanel:"_s << text << what;
    auto *box = new QMessageBox(QMessageBox::Critical, ErrorBoxTitle.toString(),
                                text + u"\n\n"_s + what, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    platform::showModal(box);
}

} // namespace forms
