// Start-up time of a windowed program on the X display: from just before
// the program is started until a window of the given name is mapped. Each
// run starts the program in a fresh home folder (given by the caller) and
// ends it once the window is there.
//
//   startup_timer [--until-log <line start>] <window name> <home folder> <program> [arguments...]
//
// prints the milliseconds of the run and the CPU milliseconds the program's
// threads had used by then (which a loaded machine disturbs far less than
// the wall-clock time); exit code 1 when no such window was
// mapped within 60 seconds or the program could not be started.
//
// With --until-log the run lasts instead until the program's test log
// (SORVIMAX_TEST_LOG, made "<home folder>/events.log" for the run) holds a
// line that starts with the text given, after the window was mapped: with
// "screen painted" the time until an estimate named on the command line
// shows its rows.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool NameIs(Display* display, Window window, const char* name)
{
    char* text = nullptr;
    if (XFetchName(display, window, &text) == 0 || text == nullptr)
        return false;
    const bool same = std::strcmp(text, name) == 0;
    XFree(text);
    return same;
}

// Asks the program to end (SIGTERM ends it as File > Exit does, without
// questions), so that it lets go of its single-instance lock; kills it when
// it has not ended within ten seconds.
// The CPU time of all threads of the process so far, in milliseconds, from
// the scheduler's statistics (nanoseconds on the CPU, per thread).
double CpuMilliseconds(pid_t process)
{
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr)
        return 0;
    unsigned long long nanoseconds = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        if (FILE* stat = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long onCpu = 0;
            if (std::fscanf(stat, "%llu", &onCpu) == 1)
                nanoseconds += onCpu;
            std::fclose(stat);
        }
    }
    closedir(folder);
    return static_cast<double>(nanoseconds) / 1e6;
}

// Whether the file holds a line that starts with text.
bool LogHasLine(const std::string& file, const std::string& text)
{
    FILE* log = std::fopen(file.c_str(), "r");
    if (log == nullptr)
        return false;
    bool found = false;
    char line[512];
    while (!found && std::fgets(line, sizeof line, log) != nullptr)
        found = std::strncmp(line, text.c_str(), text.size()) == 0;
    std::fclose(log);
    return found;
}

void EndProgram(pid_t child)
{
    kill(child, SIGTERM);
    for (int tenth = 0; tenth < 100; ++tenth) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(100000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    std::string untilLog;
    if (argc > 2 && std::strcmp(argv[1], "--until-log") == 0) {
        untilLog = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_timer [--until-log <line start>] <window name> <home folder> <program> "
                             "[arguments...]\n");
        return 2;
    }
    const std::string log = std::string(argv[2]) + "/events.log";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_timer: no X display\n");
        return 2;
    }
    // Every window made on the root reports its mapping here.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", argv[2], 1);
        setenv("SORVIMAX_HOME", argv[2], 1);
        setenv("XDG_CONFIG_HOME", (std::string(argv[2]) + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (std::string(argv[2]) + "/share").c_str(), 1);
        if (!untilLog.empty())
            setenv("SORVIMAX_TEST_LOG", log.c_str(), 1);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    if (child < 0)
        return 1;
    const int fd = ConnectionNumber(display);
    bool mapped = false;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && NameIs(display, event.xmap.window, argv[1]))
                mapped = true;
        }
        if (mapped && (untilLog.empty() || LogHasLine(log, untilLog))) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%.1f %.1f\n", ms, CpuMilliseconds(child));
            EndProgram(child);
            XCloseDisplay(display);
            return 0;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60) ||
            waitpid(child, nullptr, WNOHANG) == child) {
            EndProgram(child);
            return 1;
        }
        // Wait for the next event (or a tenth of a second; a log is looked
        // at every 2 ms) without spinning.
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval tenth{0, untilLog.empty() ? 100000 : 2000};
        select(fd + 1, &read, nullptr, nullptr, &tenth);
    }
}
