package com.quorvin.pellowmarn;

import com.quorvin.pellowmarn.jnitest.HostCalls;

/** The game's host activity, as the test's host: every operation is recorded. */
public final class PellowMarnNew {
  private static final PellowMarnNew INSTANCE = new PellowMarnNew();

  private PellowMarnNew() {}

  private static PellowMarnNew record(String call) {
    HostCalls.record(call);
    return INSTANCE;
  }

  public static PellowMarnNew showMore() {
    return record("showMore");
  }

  public static PellowMarnNew hideMore() {
    return record("hideMore");
  }

  public static PellowMarnNew mainScreenTrue() {
    return record("mainScreenTrue");
  }

  public static PellowMarnNew mainScreenFalse() {
    return record("mainScreenFalse");
  }

  public static PellowMarnNew getInstance() {
    return record("getInstance");
  }

  public static void call_multilang(String id) {
    HostCalls.record("call_multilang " + id);
  }
}
