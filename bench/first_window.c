// Time from starting a program to the first non-black pixel on the X screen, measured from
// outside: forks the program, then reads a line and a column through the middle of the root
// window every half millisecond. Run it on an X server with a black root (Xvfb -br).
//
//   first_window COMMAND [ARGS...]     prints "first non-blank window: N.N ms"
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int AnyLit(Display* d, Window root, int x, int y, int w, int h) {
    XImage* img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!img) return 0;
    int lit = 0;
    for (int j = 0; j < h && !lit; ++j)
        for (int i = 0; i < w && !lit; ++i) lit = (XGetPixel(img, i, j) & 0xffffff) != 0;
    XDestroyImage(img);
    return lit;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: first_window COMMAND [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_window: no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(d);
    const int W = DisplayWidth(d, DefaultScreen(d)), H = DisplayHeight(d, DefaultScreen(d));
    if (AnyLit(d, root, 0, H / 2, W, 1) || AnyLit(d, root, W / 2, 0, 1, H)) {
        fprintf(stderr, "first_window: the screen is not black before the start (run Xvfb with -br)\n");
        return 2;
    }
    const double t0 = Now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double found = -1;
    struct timespec half = {0, 500000};
    while (Now() - t0 < 10000) {
        if (AnyLit(d, root, 0, H / 2, W, 1) || AnyLit(d, root, W / 2, 0, 1, H)) {
            found = Now() - t0;
            break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        nanosleep(&half, NULL);
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, NULL, 0);
    }
    XCloseDisplay(d);
    if (found < 0) {
        fprintf(stderr, "first_window: nothing showed within 10 s\n");
        return 1;
    }
    printf("first non-blank window: %.1f ms\n", found);
    return 0;
}
