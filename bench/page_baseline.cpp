// The baseline that the page's start-up is compared with: a bare page built with the same Qt, one
// window framed as the program's are in a page, showing one line of Japanese in the program's own
// font (the page's Qt brings none). It carries no timing code: bench/page_start.js times it
// exactly as it times the program, by what the page shows.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFontDatabase::addApplicationFont(u":/fonts/ipagp.ttf"_s);
    QApplication::setFont(QFont(u"IPAPGothic"_s, 9));
    QLabel window(u"Orvanel 過去問題採点"_s);
    window.setWindowFlag(Qt::Dialog); // framed, with the title bar the benchmark looks for
    window.resize(442, 310);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
