"""How kalvo30's forced run grows with the board (run.py --scaling):

  * over the number of directories, DIR files of one size each, so every
    directory costs alike: the rewrite run (every header stale), the steady
    run (every header current) and /F/M, in seconds and in milliseconds per
    directory, the rewrite's per-directory cost also as a multiple of that
    on the fewest directories;
  * over the size of the board, in one DIR file and in 100: the steady and
    the rewrite run against the floors (plain read, read-and-count, wc -l).

Each board is made, timed and removed before the next one is made.
"""
import os
import shutil

import generator
import harness


def by_directories(args, work, kalvo30, summary):
    print("kalvo30 over the number of directories (%g KB DIR files, %d runs)"
          % (args.scaling_kilobytes, args.scaling_runs))
    first = None
    for directories in args.scaling_directories:
        board = os.path.join(work, "dirs%d" % directories)
        generator.make_board(board, directories * args.scaling_kilobytes / 1000, directories)
        forced = generator.Forced([kalvo30, generator.CONFIG + "/F"], board,
                                  generator.shared_header_count(directories))
        menu_only = []
        harness.timed(forced.argv, board)  # writes the headers the rewrites make stale
        for _ in range(args.scaling_runs):
            forced.time_rewrite()
            forced.time_steady()
            menu_only.append(harness.timed([kalvo30, generator.CONFIG + "/F/M"], board))
        per_directory = harness.median(forced.rewrite, 0) / directories
        first = first or per_directory
        print("  %6d directories" % directories)
        for name, runs in (("/F rewrite", forced.rewrite), ("/F steady", forced.steady),
                           ("/F/M", menu_only)):
            wall = harness.median(runs, 0)
            print("    %-12s %8.4f s wall %8.4f ms per directory" % (name, wall,
                                                                       1000 * wall / directories))
        print("    rewrite per directory: %.2fx that on %d directories"
              % (per_directory / first, args.scaling_directories[0]))
        for note in forced.notes():
            print("    note: " + note)
        summary.append("rewrite per directory on %d directories: %.3f ms, %.2fx that on %d"
                       % (directories, 1000 * per_directory, per_directory / first,
                          args.scaling_directories[0]))
        shutil.rmtree(board)


def by_size(args, work, kalvo30, summary):
    threads = generator.SCAN_THREADS
    print("kalvo30 over the size of the board (%d scan threads, %d runs)"
          % (threads, args.scaling_runs))
    for megabytes in args.scaling_megabytes:
        for files in (1, 100):
            board = os.path.join(work, "size%g-%d" % (megabytes, files))
            dir_files = generator.make_board(board, megabytes, files)
            print("  %s" % generator.describe(dir_files))
            floors = generator.Floors(work, dir_files, threads)
            forced = generator.Forced([kalvo30, generator.CONFIG + "/F"], board)
            harness.timed(forced.argv, board)
            for _ in range(args.scaling_runs):
                floors.time(board)
                forced.time_rewrite()
                forced.time_steady()
            floors.rows("%d threads" % threads)
            harness.row("kalvo30 /F steady", forced.steady, floors.wc)
            harness.row("kalvo30 /F rewrite", forced.rewrite, floors.wc)
            for note in forced.notes():
                print("    note: " + note)
            summary.append(floors.summary("%g MB in %d DIR file%s, /F steady"
                                          % (megabytes, files, "s" if files > 1 else ""),
                                          forced.steady))
            shutil.rmtree(board)


def bench(args, work, bins, summary):
    by_directories(args, work, bins["kalvo30"], summary)
    by_size(args, work, bins["kalvo30"], summary)
