	.cpu cortex-m0
	.arch armv6s-m
	.fpu softvfp
	.eabi_attribute 20, 1
	.eabi_attribute 21, 1
	.eabi_attribute 23, 3
	.eabi_attribute 24, 1
	.eabi_attribute 25, 1
	.eabi_attribute 26, 1
	.eabi_attribute 30, 2
	.eabi_attribute 34, 0
	.eabi_attribute 18, 4
	.file	"arith.c"
	.text
	.align	1
	.p2align 2,,3
	.global	udiv
	.syntax unified
	.code	16
	.thumb_func
	.type	udiv, %function
udiv:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	movs	r3, #0
	movs	r7, r0
	movs	r4, #31
	movs	r0, #0
	movs	r6, #1
.L3:
	movs	r5, r7
	lsrs	r5, r5, r4
	lsls	r3, r3, #1
	ands	r5, r6
	orrs	r3, r5
	cmp	r1, r3
	bhi	.L2
	movs	r5, r6
	lsls	r5, r5, r4
	subs	r3, r3, r1
	orrs	r0, r5
.L2:
	subs	r4, r4, #1
	bcs	.L3
	str	r3, [r2]
	@ sp needed
	pop	{r4, r5, r6, r7, pc}
	.size	udiv, .-udiv
	.align	1
	.p2align 2,,3
	.global	gcd
	.syntax unified
	.code	16
	.thumb_func
	.type	gcd, %function
gcd:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, lr}
	movs	r4, r0
	subs	r0, r1, #0
	beq	.L12
	movs	r5, #1
.L11:
	movs	r2, #31
	movs	r3, #0
.L10:
	movs	r1, r4
	lsrs	r1, r1, r2
	lsls	r3, r3, #1
	ands	r1, r5
	orrs	r3, r1
	cmp	r0, r3
	bhi	.L9
	subs	r3, r3, r0
.L9:
	subs	r2, r2, #1
	bcs	.L10
	movs	r4, r0
	cmp	r3, #0
	beq	.L8
	movs	r0, r3
	b	.L11
.L12:
	movs	r0, r4
.L8:
	@ sp needed
	pop	{r4, r5, pc}
	.size	gcd, .-gcd
	.align	1
	.p2align 2,,3
	.global	isqrt
	.syntax unified
	.code	16
	.thumb_func
	.type	isqrt, %function
isqrt:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	movs	r3, #128
	movs	r2, r0
	lsls	r3, r3, #23
	cmp	r0, r3
	bcs	.L17
.L18:
	lsrs	r3, r3, #2
	cmp	r2, r3
	bcc	.L18
	cmp	r3, #0
	beq	.L24
.L17:
	movs	r0, #0
	b	.L22
.L27:
	lsrs	r0, r0, #1
	adds	r0, r3, r0
	subs	r2, r2, r1
	lsrs	r3, r3, #2
	beq	.L16
.L22:
	adds	r1, r0, r3
	cmp	r2, r1
	bcs	.L27
	lsrs	r0, r0, #1
	lsrs	r3, r3, #2
	bne	.L22
.L16:
	@ sp needed
	bx	lr
.L24:
	movs	r0, #0
	b	.L16
	.size	isqrt, .-isqrt
	.align	1
	.p2align 2,,3
	.global	crc32
	.syntax unified
	.code	16
	.thumb_func
	.type	crc32, %function
crc32:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, lr}
	cmp	r1, #0
	beq	.L32
	adds	r6, r0, r1
	movs	r5, r0
	movs	r0, #1
	movs	r4, #1
	ldr	r1, .L35
	rsbs	r0, r0, #0
.L31:
	ldrb	r3, [r5]
	eors	r0, r3
	movs	r3, #8
.L30:
	lsrs	r2, r0, #1
	ands	r0, r4
	rsbs	r0, r0, #0
	ands	r0, r1
	subs	r3, r3, #1
	eors	r0, r2
	cmp	r3, #0
	bne	.L30
	adds	r5, r5, #1
	cmp	r5, r6
	bne	.L31
	mvns	r0, r0
.L28:
	@ sp needed
	pop	{r4, r5, r6, pc}
.L32:
	movs	r0, #0
	b	.L28
.L36:
	.align	2
.L35:
	.word	-306674912
	.size	crc32, .-crc32
	.align	1
	.p2align 2,,3
	.global	add64
	.syntax unified
	.code	16
	.thumb_func
	.type	add64, %function
add64:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	adds	r0, r0, r2
	adcs	r1, r1, r3
	@ sp needed
	bx	lr
	.size	add64, .-add64
	.align	1
	.p2align 2,,3
	.global	mul_signed
	.syntax unified
	.code	16
	.thumb_func
	.type	mul_signed, %function
mul_signed:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	@ link register save eliminated.
	movs	r3, r1
	@ sp needed
	muls	r3, r0
	asrs	r0, r0, #3
	subs	r0, r3, r0
	lsls	r1, r1, #5
	adds	r0, r0, r1
	bx	lr
	.size	mul_signed, .-mul_signed
	.align	1
	.p2align 2,,3
	.global	checksum16
	.syntax unified
	.code	16
	.thumb_func
	.type	checksum16, %function
checksum16:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, lr}
	cmp	r1, #0
	ble	.L42
	movs	r2, #0
	lsls	r1, r1, #1
	adds	r4, r0, r1
.L41:
	movs	r1, #0
	ldrsh	r3, [r0, r1]
	asrs	r1, r2, #7
	eors	r3, r1
	adds	r0, r0, #2
	adds	r2, r2, r3
	cmp	r4, r0
	bne	.L41
	sxth	r0, r2
.L40:
	@ sp needed
	pop	{r4, pc}
.L42:
	movs	r0, #0
	b	.L40
	.size	checksum16, .-checksum16
	.section	.text.startup,"ax",%progbits
	.align	1
	.p2align 2,,3
	.global	main
	.syntax unified
	.code	16
	.thumb_func
	.type	main, %function
main:
	@ args = 0, pretend = 0, frame = 16
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	mov	lr, r9
	mov	r7, r8
	push	{r7, lr}
	sub	sp, sp, #20
	movs	r1, #97
	add	r2, sp, #12
	ldr	r0, .L54
	bl	udiv
	movs	r2, #1
	movs	r4, r0
	movs	r3, #1
	movs	r5, #0
	rsbs	r2, r2, #0
	adds	r4, r4, r2
	adcs	r5, r5, r3
	ldr	r7, .L54+4
	mov	r8, r0
	movs	r1, #9
	movs	r0, r7
	str	r4, [sp]
	str	r5, [sp, #4]
	bl	crc32
	mov	r9, r0
	movs	r0, #231
	movs	r4, #1
	ldr	r6, .L54+8
	lsls	r0, r0, #1
.L47:
	movs	r2, #31
	movs	r3, #0
.L46:
	movs	r1, r0
	lsrs	r1, r1, r2
	lsls	r3, r3, #1
	ands	r1, r4
	orrs	r3, r1
	cmp	r6, r3
	bhi	.L45
	subs	r3, r3, r6
.L45:
	subs	r2, r2, #1
	bcs	.L46
	movs	r0, r6
	cmp	r3, #0
	beq	.L53
	movs	r6, r3
	b	.L47
.L53:
	mov	r0, r8
	bl	isqrt
	mov	r2, r9
	ldr	r3, [sp, #12]
	movs	r1, #0
	eors	r2, r3
	movs	r3, r2
	ldr	r2, [sp, #4]
	eors	r3, r2
	eors	r3, r6
	ldr	r2, .L54+12
	eors	r3, r0
	adds	r4, r3, r2
	movs	r3, r7
	adds	r7, r7, #24
	adds	r3, r3, #12
.L48:
	movs	r0, #0
	ldrsh	r2, [r3, r0]
	asrs	r0, r1, #7
	eors	r2, r0
	adds	r3, r3, #2
	adds	r1, r1, r2
	cmp	r7, r3
	bne	.L48
	sxth	r1, r1
	adds	r0, r1, r4
	add	sp, sp, #20
	@ sp needed
	pop	{r6, r7}
	mov	r9, r7
	mov	r8, r6
	pop	{r4, r5, r6, r7, pc}
.L55:
	.align	2
.L54:
	.word	1000000007
	.word	.LANCHOR0
	.word	1071
	.word	-8346670
	.size	main, .-main
	.section	.rodata
	.align	2
	.set	.LANCHOR0,. + 0
	.type	message, %object
	.size	message, 10
message:
	.ascii	"123456789\000"
	.space	2
	.type	halves, %object
	.size	halves, 12
halves:
	.short	-1
	.short	2
	.short	-300
	.short	4000
	.short	32767
	.short	-32768
