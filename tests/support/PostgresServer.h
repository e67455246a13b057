/*
 * Runs a throwaway PostgreSQL cluster for a test: the constructor finds the server tools, picks a
 * loopback port, then runs initdb, starts the server with pg_ctl and creates the "historia"
 * database, recording in started_ whether every step succeeded. The destructor stops the server
 * only in that case; sql runs one statement through psql, and url names the database for the
 * program.
 */
#pragma once

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

namespace zaq::test {

// Debian's PostgreSQL in a directory of the test's own, on a free loopback port; initdb refuses
// root, so as root the cluster belongs to nobody.
class PostgresServer {
  public:
    explicit PostgresServer(const QString& dir) : dir_(dir + "/pg") {
        const QStringList versions =
            QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // With no server installed the object stays unstarted, and started() reports false.
        if (versions.isEmpty()) {
            return;
        }
        // Takes the last directory name in the listing order.
        bin_ = "/usr/lib/postgresql/" + versions.last() + "/bin/";
        QDir().mkpath(dir_);
        for (const QString& open : {dir, dir_}) {
            // 0x7777 sets every read, write and execute flag of Qt's permission enum, so the
            // tools, when run as nobody, can write in both directories.
            QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
        }
        // Port 0 lets the system pick a free port, which is read and released for the server to
        // take.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        started_ = run("initdb", {"-D", dir_ + "/data", "-A", "trust", "-U", "zaq"}) &&
                   run("pg_ctl",
                       {"-D", dir_ + "/data", "-l", dir_ + "/log", "-o",
                        QString("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(port_).arg(dir_),
                        "-w", "start"}) &&
                   sql("postgres", "CREATE DATABASE historia");
    }
    ~PostgresServer() {
        if (started_) {
            run("pg_ctl", {"-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
        }
    }
    bool started() const { return started_; }
    QString url() const { return QString("postgresql://zaq@127.0.0.1:%1/historia").arg(port_); }
    bool sql(const QString& database, const QString& statement) {
        QProcess psql;
        psql.start(bin_ + "psql", {"-h", "127.0.0.1", "-p", QString::number(port_), "-U", "zaq",
                                   "-d", database, "-c", statement});
        return psql.waitForFinished(20000) && psql.exitCode() == 0;
    }

  private:
    bool run(const QString& tool, const QStringList& args) {
        QProcess process;
        process.setWorkingDirectory(dir_);
        if (geteuid() == 0) {
            process.start("runuser", QStringList{"-u", "nobody", "--", bin_ + tool} + args);
        } else {
            process.start(bin_ + tool, args);
        }
        return process.waitForFinished(60000) && process.exitCode() == 0;
    }

    QString dir_;
    QString bin_;
    quint16 port_ = 0;
    bool started_ = false;
};

}  // namespace zaq::test
