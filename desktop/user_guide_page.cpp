// Makes the installed user guide: the README's part for players (everything before its
// "## For developers" heading), turned from Markdown into one HTML page by Qt's own Markdown
// reader. Run by the build; not part of the program itself.
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

namespace {

constexpr char kDevelopersHeading[] = "\n## For developers";

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: user_guide_page README.md out.html\n");
        return 2;
    }
    QFile readme(QString::fromLocal8Bit(argv[1]));
    if (!readme.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(readme.readAll());
    const qsizetype developers = text.indexOf(QLatin1String(kDevelopersHeading));
    if (developers < 0) {
        std::fprintf(stderr, "%s has no \"## For developers\" heading\n", argv[1]);
        return 1;
    }
    text.truncate(developers + 1);

    QTextDocument page;
    page.setMarkdown(text);
    page.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Tonvara user guide"));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(page.toHtml().toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
