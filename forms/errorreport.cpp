#include "forms/errorreport.h"

#include "app/application.h"
#include "exam/checked.h"
#include "platform/system.h"

#include <QDebug>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace forms {

void reportError(QWidget *owner, const std::exception &error)
{
    const QString what = QString::fromLocal8Bit(error.what());
    const QString text = dynamic_cast<const exam::OverflowError *>(&error)
                             ? u"整数オーバーフローが発生しました。"_s
                             : u"内部エラーが発生しました。"_s;
    // Written to standard error too, as desktop programs log theirs: that line is what a user can
    // quote in a report, and what the end-to-end tests watch for.
    qCritical().noquote() << u"orvanel:"_s << text << what;
    auto *box = new QMessageBox(QMessageBox::Critical, application::Title.toString(),
                                text + u"\n\n"_s + what, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    platform::showModal(box);
}

} // namespace forms
