// The command builder's steps against make running the same command lines: 200 generated C
// sources compiled with the host's gcc and archived. (a) BuilderCmd::compile and archive; (b)
// make -j1 running the same 201 command lines; in the same run, objects removed before each
// round. Prints both medians of 5 rounds and a/b (aim at most 1.2).

#include "firmware/buildercmd.h"
#include "firmware/toolkitstm32.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Sources = 200;
constexpr int Rounds = 5;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool write(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    return !executable ||
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void clean(const QString& folder)
{
    QDir objects(folder);
    for (const QString& name : objects.entryList({QStringLiteral("*.o"), QStringLiteral("*.a")})) {
        objects.remove(name);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString obj = dir.filePath(QStringLiteral("obj"));
    QDir().mkpath(src);
    QDir().mkpath(obj);
    // The kit's compiler and archiver are the host's, through links in the kit's folder.
    ToolkitStm32::instance().setToolsFolder(dir.path());
    const QString bin = ToolkitStm32::instance().binPath();
    QDir().mkpath(bin);
    QFile::link(QStringLiteral("/usr/bin/gcc"), bin + QStringLiteral("/arm-none-eabi-gcc"));
    QFile::link(QStringLiteral("/usr/bin/ar"), bin + QStringLiteral("/arm-none-eabi-ar"));

    QStringList sources;
    for (int i = 0; i < Sources; ++i) {
        const QString path = QStringLiteral("%1/s%2.c").arg(src).arg(i);
        write(path, "int f" + QByteArray::number(i) + "(int x) { return x * " +
                        QByteArray::number(i) + " + 1; }\n");
        sources << path;
    }
    const QStringList flags = {QStringLiteral("-O0")};
    const QString library = obj + QStringLiteral("/libcore.a");

    // The same command lines as a make file, one rule per object.
    QByteArray makefile = "all: " + library.toUtf8() + "\n";
    QByteArray objects;
    for (int i = 0; i < Sources; ++i) {
        const QByteArray object = obj.toUtf8() + "/s" + QByteArray::number(i) + ".c.o";
        objects += " " + object;
        // The kit's folder name holds blanks: quoted for the shell.
        makefile += object + ": " + sources[i].toUtf8() + "\n\t'" + bin.toUtf8() +
                    "/arm-none-eabi-gcc' -c -O0 -o " + object + " " + sources[i].toUtf8() + "\n";
    }
    makefile += library.toUtf8() + ":" + objects + "\n\t'" + bin.toUtf8() +
                "/arm-none-eabi-ar' rcs " + library.toUtf8() + objects + "\n";
    const QString makefilePath = dir.filePath(QStringLiteral("Makefile"));
    write(makefilePath, makefile);

    QList<double> ours;
    QList<double> floor;
    for (int round = 0; round < Rounds; ++round) {
        clean(obj);
        QElapsedTimer clock;
        clock.start();
        QProcess make;
        make.setWorkingDirectory(dir.path());
        make.start(QStringLiteral("make"), {QStringLiteral("-j1"), QStringLiteral("-s")});
        if (!make.waitForFinished(600000) || make.exitCode() != 0) {
            std::printf("make failed: %s\n", make.readAllStandardError().constData());
            return 1;
        }
        floor << clock.nsecsElapsed() / 1e6;

        clean(obj);
        clock.restart();
        BuilderCmd builder;
        QStringList made;
        if (!builder.compile(made, sources, flags, flags, flags, obj) ||
            !builder.archive(library, made)) {
            std::printf("the command builder failed\n");
            return 1;
        }
        ours << clock.nsecsElapsed() / 1e6;
    }
    const double a = median(ours);
    const double b = median(floor);
    std::printf("%d sources compiled and archived\n", Sources);
    std::printf("(a) BuilderCmd compile + archive: %8.1f ms\n", a);
    std::printf("(b) make -j1, same command lines: %8.1f ms\n", b);
    std::printf("a/b = %.2f (aim at most 1.2)\n", a / b);
    return 0;
}
