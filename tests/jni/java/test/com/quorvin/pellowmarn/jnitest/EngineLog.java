package com.quorvin.pellowmarn.jnitest;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * The engine's log as the child process sees it: its standard error, which the parent sends to a
 * file. The engine writes each line unbuffered, so the file is up to date whenever it is read.
 */
final class EngineLog {
  private final Path file;

  EngineLog(Path file) {
    this.file = file;
  }

  List<String> lines() {
    try {
      return Files.readAllLines(file, StandardCharsets.UTF_8);
    } catch (IOException e) {
      throw new IllegalStateException("cannot read the engine log " + file, e);
    }
  }

  /** The number of lines that contain the text. */
  long count(String text) {
    return lines().stream().filter(l -> l.contains(text)).count();
  }
}
