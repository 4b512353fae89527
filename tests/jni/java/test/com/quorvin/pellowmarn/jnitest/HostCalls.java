package com.quorvin.pellowmarn.jnitest;

import java.util.ArrayList;
import java.util.List;

/** Every call the library made into the test's host classes, in order, with its thread. */
public final class HostCalls {
  /** One recorded call. */
  public record Call(String text, String thread) {
    @Override
    public String toString() {
      return text + " [" + thread + "]";
    }
  }

  private static final List<Call> calls = new ArrayList<>();

  private HostCalls() {}

  public static synchronized void record(String text) {
    calls.add(new Call(text, Thread.currentThread().getName()));
  }

  /** The number of calls so far: a mark for since(). */
  public static synchronized int mark() {
    return calls.size();
  }

  public static synchronized List<Call> since(int mark) {
    return new ArrayList<>(calls.subList(mark, calls.size()));
  }

  public static synchronized List<Call> all() {
    return new ArrayList<>(calls);
  }

  /** The texts of the calls since the mark, the audio calls left out or kept only. */
  public static List<String> texts(int mark, boolean audio) {
    List<String> out = new ArrayList<>();
    for (Call c : since(mark)) {
      if (c.text().startsWith("audio.") == audio) out.add(c.text());
    }
    return out;
  }
}
