// The floor that the page's start-up is compared with: a bare page built with the same Qt, one
// window framed as the program's are in a page, showing one label. It carries no timing code:
// bench/page_start.js times it exactly as it times the program, by what the page shows.
#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(u"Orvanel"_s);
    window.setWindowFlag(Qt::Dialog); // framed, with the title bar the benchmark looks for
    window.resize(442, 310);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
