(* The two facts about rounding toward zero that Gappa uses for the double path's rh (r1 with
   its low 26 bits masked off: r1 rounded toward zero to 27 bits) but whose Coq proofs its
   library lacks; check_proofs.py puts them in place of Gappa's UNKNOWN steps. *)
Require Import Reals Lra ZArith Lia.
From Flocq Require Import Core.
Require Import Gappa.Gappa_library.

Open Scope R_scope.

Definition zr27 := round radix2 (FLT_exp (-1074) 27) Ztrunc.

Lemma valid27 : Valid_exp (FLT_exp (-1074) 27).
Proof. apply FLT_exp_valid. reflexivity. Qed.
#[export] Existing Instance valid27.

Lemma zr27_error : forall x, x <> 0 ->
  Rabs (zr27 x - x) < bpow radix2 (cexp radix2 (FLT_exp (-1074) 27) x).
Proof.
  intros x Hx.
  rewrite <- ulp_neq_0 by exact Hx.
  apply error_lt_ulp; [exact valid27 | exact valid_rnd_ZR | exact Hx].
Qed.

(* Rounding toward zero lies between 0 and x. *)
Lemma zr27_between : forall x,
  (0 <= x -> 0 <= zr27 x <= x) /\ (x <= 0 -> x <= zr27 x <= 0).
Proof.
  intros x.
  destruct (round_ZR_pt radix2 (FLT_exp (-1074) 27) x)
    as [Hdn Hup].
  split; intros H.
  - destruct (Hdn H) as [_ [Hle Hmax]].
    split; [apply Hmax; [apply generic_format_0 | exact H] | exact Hle].
  - destruct (Hup H) as [_ [Hge Hmin]].
    split; [exact Hge | apply Hmin; [apply generic_format_0 | exact H]].
Qed.

Lemma float2R_pow : forall m e, float2R (Float2 m e) = IZR m * bpow radix2 e.
Proof. intros m e. reflexivity. Qed.

(* REL(zr27(x), x) within [-2^-26, 0] for x a multiple of 2^n, n >= -1074. *)
Lemma zr27_rel : forall x n zi, FIX x n ->
  Z.leb (-1074) n = true ->
  Gappa_dyadic.Fle2 (lower zi) (Float2 (-1) (-26)) = true ->
  Gappa_dyadic.Fle2 (Float2 0 0) (upper zi) = true ->
  REL (zr27 x) x zi.
Proof.
  intros x n zi [f [Hf Hfn]] Hmin Hlo Hhi.
  apply Zle_bool_imp_le in Hmin.
  assert (He : (-1074 <= Fexp f)%Z) by lia. clear Hfn Hmin.
  apply Gappa_dyadic.Fle2_correct in Hlo. apply Gappa_dyadic.Fle2_correct in Hhi.
  rewrite float2R_pow in Hlo, Hhi.
  assert (Hpow : 0 < bpow radix2 (-26)) by apply bpow_gt_0.
  assert (Hpow0 : 0 < bpow radix2 0) by apply bpow_gt_0.
  destruct (Req_dec x 0) as [H0 | H0].
  { exists 0. split; [lra |]. rewrite H0. unfold zr27. rewrite round_0 by apply valid_rnd_ZR. ring. }
  set (c := cexp radix2 (FLT_exp (-1074) 27) x).
  destruct (Z_le_gt_dec c (Fexp f)) as [Hc | Hc].
  - (* x is on the format's grid: no error. *)
    exists 0. split; [lra |].
    assert (Hg : generic_format radix2 (FLT_exp (-1074) 27) x).
    { rewrite <- Hf. unfold float2R.
      apply generic_format_F2R. intros _.
      change (F2R {| Defs.Fnum := Fnum f; Defs.Fexp := Fexp f |}) with (float2R f).
      rewrite Hf. exact Hc. }
    unfold zr27. rewrite round_generic by (apply valid_rnd_ZR || exact Hg). ring.
  - (* Above the format's least exponent: c = mag x - 27, so 2^c <= 2^-26 |x|. *)
    assert (Hcm : c = (mag radix2 x - 27)%Z).
    { unfold c, cexp, FLT_exp in *. lia. }
    assert (Hmag := bpow_mag_le radix2 x H0).
    assert (Hb : bpow radix2 c <= Rabs x * bpow radix2 (-26)).
    { rewrite Hcm. replace (mag radix2 x - 27)%Z with ((mag radix2 x - 1) + (-26))%Z by ring.
      rewrite bpow_plus. apply Rmult_le_compat_r; [apply bpow_ge_0 | exact Hmag]. }
    assert (Herr := zr27_error x H0). fold c in Herr.
    exists ((zr27 x - x) / x). split.
    + destruct (zr27_between x) as [Hp Hn].
      destruct (Rle_or_lt 0 x) as [Hx | Hx].
      * destruct (Hp Hx) as [_ Hle].
        rewrite Rabs_pos_eq in Hb by exact Hx.
        assert (0 < x) by lra.
        split.
        -- apply Rle_trans with (- bpow radix2 (-26)); [lra |].
           apply (Rmult_le_reg_r x); [lra |]. unfold Rdiv. rewrite Rmult_assoc, Rinv_l by lra.
           rewrite Rabs_left1 in Herr by lra. lra.
        -- apply Rle_trans with 0; [| lra].
           replace ((zr27 x - x) / x) with (- ((x - zr27 x) / x)) by (field; lra).
           assert (0 <= (x - zr27 x) / x) by (unfold Rdiv; apply Rle_mult_inv_pos; lra). lra.
      * destruct (Hn (Rlt_le _ _ Hx)) as [Hge _].
        rewrite Rabs_left in Hb by exact Hx.
        split.
        -- apply Rle_trans with (- bpow radix2 (-26)); [lra |].
           apply (Rmult_le_reg_r (- x)); [lra |].
           replace ((zr27 x - x) / x * - x) with (- (zr27 x - x)) by (field; lra).
           rewrite Rabs_pos_eq in Herr by lra. lra.
        -- apply Rle_trans with 0; [| lra].
           replace ((zr27 x - x) / x) with (- ((zr27 x - x) / - x)) by (field; lra).
           assert (0 <= (zr27 x - x) / - x) by (unfold Rdiv; apply Rle_mult_inv_pos; lra). lra.
    + field. exact H0.
Qed.

(* BND(zr27(x) - x) within [-2^(e-27), 2^(e-27)] for |x| <= 2^e, e >= -1047. *)
Lemma zr27_abs : forall x xi zi e, BND x xi ->
  Z.leb (-1047) e = true ->
  Gappa_dyadic.Fle2 (Float2 (-1) e) (lower xi) = true ->
  Gappa_dyadic.Fle2 (upper xi) (Float2 1 e) = true ->
  Gappa_dyadic.Fle2 (lower zi) (Float2 (-1) (e - 27)) = true ->
  Gappa_dyadic.Fle2 (Float2 1 (e - 27)) (upper zi) = true ->
  BND (zr27 x - x) zi.
Proof.
  intros x xi zi e [Hxl Hxu] He H1 H2 H3 H4.
  apply Zle_bool_imp_le in He.
  apply Gappa_dyadic.Fle2_correct in H1, H2, H3, H4.
  rewrite float2R_pow in H1, H2, H3, H4.
  assert (Hpe : 0 < bpow radix2 e) by apply bpow_gt_0.
  assert (Hpe27 : 0 < bpow radix2 (e - 27)) by apply bpow_gt_0.
  assert (Hx : Rabs x <= bpow radix2 e) by (apply Rabs_le; lra).
  assert (Hd : Rabs (zr27 x - x) <= bpow radix2 (e - 27)).
  { destruct (Req_dec x 0) as [H0 | H0].
    { subst x. unfold zr27. rewrite round_0 by apply valid_rnd_ZR.
      rewrite Rminus_0_r, Rabs_R0. apply bpow_ge_0. }
    destruct (Rle_lt_or_eq_dec _ _ Hx) as [Hlt | Heq].
    - apply Rlt_le, Rlt_le_trans with (1 := zr27_error x H0).
      apply bpow_le. unfold cexp, FLT_exp.
      assert (Hm := mag_le_bpow radix2 x e H0 Hlt). lia.
    - (* |x| = 2^e: a power of two, on the format's grid. *)
      assert (Hg : generic_format radix2 (FLT_exp (-1074) 27) x).
      { destruct (Rcase_abs x) as [Hneg | Hpos].
        - replace x with (- bpow radix2 e) by (rewrite Rabs_left in Heq by exact Hneg; lra).
          apply generic_format_opp, generic_format_bpow. unfold FLT_exp. lia.
        - replace x with (bpow radix2 e) by (rewrite Rabs_pos_eq in Heq by lra; lra).
          apply generic_format_bpow. unfold FLT_exp. lia. }
      unfold zr27. rewrite round_generic by (apply valid_rnd_ZR || exact Hg).
      rewrite Rminus_diag_eq, Rabs_R0 by reflexivity. apply bpow_ge_0. }
  apply Rabs_le_inv in Hd. unfold BND. lra.
Qed.

