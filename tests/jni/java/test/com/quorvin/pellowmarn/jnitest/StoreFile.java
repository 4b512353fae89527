package com.quorvin.pellowmarn.jnitest;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The game's settings file, UserDefaults.jsonl, as the library flushed it: one JSON object per
 * line, {"key":...,"type":...,"value":...}. The keys the test reads are plain names, so a small
 * pattern reads them; a later line for a key replaces an earlier one.
 */
final class StoreFile {
  private static final Pattern ENTRY =
      Pattern.compile("\\{\"key\":\"([^\"]*)\",\"type\":\"([a-z]+)\",\"value\":([^}]*)\\}");

  private final Path file;

  StoreFile(Path directory) {
    this.file = directory.resolve("UserDefaults.jsonl");
  }

  /** "type value" of the key ("float 0.9", "bool true"), or null when it is not in the file. */
  String get(String key) {
    String found = null;
    try {
      for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
        Matcher m = ENTRY.matcher(line.trim());
        if (m.matches() && m.group(1).equals(key)) found = m.group(2) + " " + m.group(3);
      }
    } catch (NoSuchFileException e) {
      return null;
    } catch (IOException e) {
      throw new IllegalStateException("cannot read " + file, e);
    }
    return found;
  }
}
