/* Bare system-call loops that the programs are measured against, and a small runner that
 * times whole processes.
 *
 *   bare_loops make DIR N            create N empty files DIR/f0000000.txt ...
 *   bare_loops list DIR              readdir + statx of every entry; prints milliseconds
 *   bare_loops rename DIR FROM TO    renameat2(RENAME_NOREPLACE) of every name holding FROM,
 *                                    FROM replaced by TO; prints milliseconds of the loop
 *   bare_loops time RUNS CMD ARG...  runs CMD RUNS times (stdout to /dev/null); prints the
 *                                    median wall milliseconds and the largest peak RSS in KiB
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int cmp_double(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static int do_make(const char* dir, long n) {
  mkdir(dir, 0755);
  char path[4096];
  for (long i = 0; i < n; ++i) {
    snprintf(path, sizeof path, "%s/f%07ld.txt", dir, i);
    int fd = open(path, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) { perror(path); return 1; }
    close(fd);
  }
  return 0;
}

static int do_list(const char* dir) {
  double start = now_ms();
  DIR* d = opendir(dir);
  if (!d) { perror(dir); return 1; }
  int dfd = dirfd(d);
  long count = 0;
  struct dirent* e;
  struct statx st;
  while ((e = readdir(d))) {
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
    if (statx(dfd, e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) == 0) ++count;
  }
  closedir(d);
  printf("%.3f\n", now_ms() - start);
  fprintf(stderr, "%ld entries\n", count);
  return 0;
}

static int do_rename(const char* dir, const char* from, const char* to) {
  DIR* d = opendir(dir);
  if (!d) { perror(dir); return 1; }
  size_t cap = 1024, n = 0;
  char** names = malloc(cap * sizeof *names);
  struct dirent* e;
  while ((e = readdir(d))) {
    if (!strstr(e->d_name, from)) continue;
    if (n == cap) names = realloc(names, (cap *= 2) * sizeof *names);
    names[n++] = strdup(e->d_name);
  }
  int dfd = dirfd(d);
  size_t fl = strlen(from), tl = strlen(to);
  char target[4096];
  double start = now_ms();
  long failed = 0;
  for (size_t i = 0; i < n; ++i) {
    const char* hit = strstr(names[i], from);
    size_t head = (size_t)(hit - names[i]);
    memcpy(target, names[i], head);
    memcpy(target + head, to, tl);
    strcpy(target + head + tl, hit + fl);
    if (renameat2(dfd, names[i], dfd, target, RENAME_NOREPLACE) != 0) ++failed;
  }
  printf("%.3f\n", now_ms() - start);
  fprintf(stderr, "%zu renamed, %ld failed\n", n, failed);
  closedir(d);
  return 0;
}

static int do_time(int runs, char** argv) {
  double* wall = calloc((size_t)runs, sizeof *wall);
  long maxrss = 0;
  for (int r = 0; r < runs; ++r) {
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execvp(argv[0], argv);
      _exit(127);
    }
    int status;
    struct rusage ru;
    wait4(pid, &status, 0, &ru);
    wall[r] = now_ms() - start;
    if (ru.ru_maxrss > maxrss) maxrss = ru.ru_maxrss;
  }
  qsort(wall, (size_t)runs, sizeof *wall, cmp_double);
  printf("%.3f %ld\n", wall[runs / 2], maxrss);
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 4 && !strcmp(argv[1], "make")) return do_make(argv[2], atol(argv[3]));
  if (argc >= 3 && !strcmp(argv[1], "list")) return do_list(argv[2]);
  if (argc >= 5 && !strcmp(argv[1], "rename")) return do_rename(argv[2], argv[3], argv[4]);
  if (argc >= 4 && !strcmp(argv[1], "time")) return do_time(atoi(argv[2]), argv + 3);
  fprintf(stderr, "usage: see the comment at the top of bare_loops.c\n");
  return 2;
}
