package com.quorvin.pellowmarn.jnitest;

import java.util.Objects;

/** Named checks: each prints PASS, FAIL or SKIP; failed() tells whether any failed. */
final class Checks {
  private final String scenario;
  private int failures;

  Checks(String scenario) {
    this.scenario = scenario;
  }

  boolean check(String what, boolean ok, Object detail) {
    if (ok) {
      System.out.println("PASS [" + scenario + "] " + what);
    } else {
      failures++;
      System.out.println("FAIL [" + scenario + "] " + what + ": " + detail);
    }
    return ok;
  }

  boolean equal(String what, Object expected, Object actual) {
    return check(what, Objects.equals(expected, actual),
        "expected " + expected + ", got " + actual);
  }

  void skip(String what, String reason) {
    System.out.println("SKIP [" + scenario + "] " + what + " (" + reason + ")");
  }

  boolean failed() {
    return failures > 0;
  }
}
