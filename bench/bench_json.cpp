// Reading a large board list: a generated 5 MB list in the stand-in PlatformIO's shape, with
// names outside ASCII. (a) parseJson with the UTF-8 decode of the bytes; (b)
// QJsonDocument::fromJson alone, the floor. The two alternate round by round; prints both
// medians of 7 rounds, a/b with its goal (at most 2) and "ratio" (a/b) last.

#include "files/json.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 7;
constexpr qsizetype TargetBytes = 5 * 1024 * 1024;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QByteArray boardList()
{
    QByteArray text = "[";
    for (int i = 0; text.size() < TargetBytes; ++i) {
        if (i > 0) {
            text += ",\n";
        }
        text += "{\"id\": \"board_" + QByteArray::number(i) + "\", \"mcu\": \"STM32F103C8T6\", " +
                "\"fcpu\": " + QByteArray::number(8000000 + i) + ", \"rom\": 65536, " +
                "\"ram\": 20480, \"name\": \"Büro-Platine Größe " + QByteArray::number(i) +
                " 日本\", \"platform\": \"ststm32\", \"frameworks\": [\"arduino\", " +
                "\"stm32cube\", \"libopencm3\"], \"url\": \"https:\\/\\/example.org\\/b" +
                QByteArray::number(i) + "\", \"debug\": {\"default_tool\": \"stlink\", " +
                "\"onboard\": false}, \"vendor\": \"Generic\", \"rating\": 1.5}";
    }
    return text + "]";
}

} // namespace

int main()
{
    const QByteArray text = boardList();
    QList<double> ours;
    QList<double> floor;
    qsizetype boards = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QJsonDocument document = QJsonDocument::fromJson(text);
        floor << clock.nsecsElapsed() / 1e6;
        boards = document.array().size();

        clock.restart();
        bool ok = false;
        const QVariant value = parseJson(QString::fromUtf8(text), ok);
        ours << clock.nsecsElapsed() / 1e6;
        if (!ok || value.toList().size() != boards) {
            std::printf("parseJson disagrees with QJsonDocument\n");
            return 1;
        }
    }
    const double a = median(ours);
    const double b = median(floor);
    std::printf("board list: %.1f MB, %lld boards\n", text.size() / 1e6,
                static_cast<long long>(boards));
    std::printf("(a) parseJson with UTF-8 decode: %8.1f ms\n", a);
    std::printf("(b) QJsonDocument::fromJson:     %8.1f ms\n", b);
    std::printf("a/b = %.2f (goal <= 2)\n", a / b);
    std::printf("ratio %.2f\n", a / b);
    return 0;
}
