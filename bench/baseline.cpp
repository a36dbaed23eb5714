// The baselines that the program's start-up is compared with: a bare Qt program with one empty
// window and, with --text, the same window showing one line of Japanese in the font that stands
// in for the program's (IPAPGothic), which any Japanese Qt program pays for. They carry no timing
// code: the preloaded probe times them exactly as it times the program.
#include <QApplication>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(442, 310);
    if (QCoreApplication::arguments().contains(u"--text"_s)) {
        auto *line = new QLabel(u"過去問題 平成22年度"_s, &window);
        QFont font(u"IPAPGothic"_s);
        font.setPixelSize(19);
        line->setFont(font);
        line->move(40, 40);
    }
    window.show();
    return QApplication::exec();
}
