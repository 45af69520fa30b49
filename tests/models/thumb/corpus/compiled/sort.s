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
	.file	"sort.c"
	.text
	.align	1
	.p2align 2,,3
	.global	insertion_sort
	.syntax unified
	.code	16
	.thumb_func
	.type	insertion_sort, %function
insertion_sort:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	movs	r7, r0
	cmp	r1, #1
	ble	.L1
	movs	r4, r0
	movs	r5, #0
	subs	r6, r0, #4
	lsls	r1, r1, #2
	adds	r6, r6, r1
.L6:
	movs	r2, r5
	movs	r3, r4
	ldr	r0, [r4, #4]
	b	.L3
.L5:
	str	r1, [r3, #4]
	subs	r3, r3, #4
	subs	r2, r2, #1
	bcc	.L8
.L3:
	ldr	r1, [r3]
	cmp	r1, r0
	bgt	.L5
	adds	r2, r2, #1
	lsls	r2, r2, #2
	adds	r2, r7, r2
.L4:
	adds	r4, r4, #4
	str	r0, [r2]
	adds	r5, r5, #1
	cmp	r6, r4
	bne	.L6
.L1:
	@ sp needed
	pop	{r4, r5, r6, r7, pc}
.L8:
	movs	r2, r7
	b	.L4
	.size	insertion_sort, .-insertion_sort
	.align	1
	.p2align 2,,3
	.global	byte_sort
	.syntax unified
	.code	16
	.thumb_func
	.type	byte_sort, %function
byte_sort:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	movs	r5, r0
	cmp	r1, #0
	ble	.L11
	movs	r6, #1
	subs	r3, r1, #1
	mov	ip, r3
	subs	r0, r0, #1
	adds	r7, r0, r1
	subs	r6, r6, r5
	subs	r4, r1, #2
.L14:
	adds	r2, r6, r0
	adds	r3, r5, r4
	cmp	ip, r2
	ble	.L18
.L17:
	ldrb	r2, [r3, #1]
	ldrb	r1, [r3]
	cmp	r2, r1
	bcs	.L16
	strb	r1, [r3, #1]
	strb	r2, [r3]
.L16:
	subs	r3, r3, #1
	cmp	r3, r0
	bne	.L17
.L18:
	adds	r0, r0, #1
	cmp	r0, r7
	bne	.L14
.L11:
	@ sp needed
	pop	{r4, r5, r6, r7, pc}
	.size	byte_sort, .-byte_sort
	.align	1
	.p2align 2,,3
	.global	quicksort
	.syntax unified
	.code	16
	.thumb_func
	.type	quicksort, %function
quicksort:
	@ args = 0, pretend = 0, frame = 128
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, r5, r6, r7, lr}
	mov	r7, r10
	mov	r6, r9
	mov	lr, fp
	mov	r5, r8
	movs	r3, #0
	push	{r5, r6, r7, lr}
	sub	sp, sp, #132
	str	r3, [sp]
	adds	r3, r3, #2
	mov	r9, r3
	subs	r3, r3, #1
	mov	r10, r0
	mov	ip, r3
	subs	r1, r1, #1
	str	r1, [sp, #4]
.L23:
	mov	r2, r9
	adds	r1, r2, #1
	mov	r2, ip
	bics	r1, r2
	mov	r2, r9
	ldr	r3, .L50
	subs	r1, r2, r1
	add	r3, r3, r9
	lsls	r3, r3, #2
	add	r3, r3, sp
	cmp	r9, r1
	beq	.L44
.L33:
	ldr	r2, [r3, #4]
	subs	r3, r3, #8
	mov	r8, r2
	mov	r2, r9
	subs	r0, r2, #2
	ldr	r2, [r3, #8]
	cmp	r8, r2
	bgt	.L45
	mov	r9, r0
	cmp	r9, r1
	bne	.L33
.L44:
	add	sp, sp, #132
	@ sp needed
	pop	{r4, r5, r6, r7}
	mov	fp, r7
	mov	r10, r6
	mov	r9, r5
	mov	r8, r4
	pop	{r4, r5, r6, r7, pc}
.L45:
	mov	r3, r8
	mov	r1, r10
	mov	r7, r8
	adds	r3, r3, r2
	asrs	r3, r3, #1
	lsls	r3, r3, #2
	ldr	r0, [r3, r1]
.L29:
	cmp	r2, r7
	bgt	.L30
.L48:
	lsls	r3, r2, #2
	mov	fp, r3
	add	fp, fp, r10
	mov	r1, fp
	ldr	r1, [r1]
	adds	r3, r3, #4
	add	r3, r3, r10
	cmp	r1, r0
	bge	.L46
.L26:
	movs	r4, r3
	adds	r3, r3, #4
	subs	r1, r3, #4
	ldr	r1, [r1]
	adds	r2, r2, #1
	cmp	r1, r0
	blt	.L26
	lsls	r3, r7, #2
	add	r3, r3, r10
	ldr	r6, [r3]
	mov	fp, r4
	cmp	r6, r0
	ble	.L27
.L34:
	subs	r4, r7, #1
	lsls	r3, r4, #2
	add	r3, r3, r10
	b	.L28
.L47:
	subs	r4, r4, #1
.L28:
	movs	r5, r3
	ldr	r6, [r3]
	subs	r3, r3, #4
	movs	r7, r4
	cmp	r6, r0
	bgt	.L47
	movs	r3, r5
.L27:
	cmp	r7, r2
	blt	.L29
	mov	r4, fp
	adds	r2, r2, #1
	str	r6, [r4]
	subs	r7, r7, #1
	str	r1, [r3]
.L49:
	cmp	r2, r7
	ble	.L48
.L30:
	mov	r3, r9
	mov	r1, sp
	subs	r3, r3, #1
	lsls	r3, r3, #2
	str	r7, [r1, r3]
	mov	r1, r9
	mov	r0, sp
	lsls	r1, r1, #2
	str	r2, [r0, r1]
	movs	r2, #2
	mov	r3, r9
	mov	fp, r2
	mov	r1, r8
	adds	r3, r3, #1
	lsls	r3, r3, #2
	add	r9, r9, fp
	str	r1, [r0, r3]
	b	.L23
.L46:
	lsls	r3, r7, #2
	add	r3, r3, r10
	ldr	r6, [r3]
	cmp	r0, r6
	blt	.L34
	mov	r4, fp
	adds	r2, r2, #1
	str	r6, [r4]
	subs	r7, r7, #1
	str	r1, [r3]
	b	.L49
.L51:
	.align	2
.L50:
	.word	1073741822
	.size	quicksort, .-quicksort
	.align	1
	.p2align 2,,3
	.global	is_sorted
	.syntax unified
	.code	16
	.thumb_func
	.type	is_sorted, %function
is_sorted:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, lr}
	cmp	r1, #1
	ble	.L55
	movs	r3, #1
	ldr	r2, [r0]
	b	.L54
.L58:
	adds	r3, r3, #1
	cmp	r1, r3
	beq	.L55
.L54:
	movs	r4, r2
	lsls	r2, r3, #2
	ldr	r2, [r0, r2]
	cmp	r2, r4
	bge	.L58
	movs	r0, #0
	b	.L52
.L55:
	movs	r0, #1
.L52:
	@ sp needed
	pop	{r4, pc}
	.size	is_sorted, .-is_sorted
	.section	.text.startup,"ax",%progbits
	.align	1
	.p2align 2,,3
	.global	main
	.syntax unified
	.code	16
	.thumb_func
	.type	main, %function
main:
	@ args = 0, pretend = 0, frame = 0
	@ frame_needed = 0, uses_anonymous_args = 0
	push	{r4, lr}
	ldr	r4, .L60
	movs	r1, #12
	@ sp needed
	movs	r0, r4
	bl	quicksort
	movs	r0, r4
	movs	r1, #12
	bl	insertion_sort
	movs	r0, r4
	movs	r1, #7
	adds	r0, r0, #48
	bl	byte_sort
	movs	r1, #12
	movs	r0, r4
	bl	is_sorted
	movs	r3, #48
	ldrb	r3, [r4, r3]
	adds	r0, r3, r0
	pop	{r4, pc}
.L61:
	.align	2
.L60:
	.word	.LANCHOR0
	.size	main, .-main
	.data
	.align	2
	.set	.LANCHOR0,. + 0
	.type	values, %object
	.size	values, 48
values:
	.word	42
	.word	-7
	.word	1000
	.word	3
	.word	3
	.word	-100000
	.word	65535
	.word	0
	.word	17
	.word	-1
	.word	255
	.word	12345678
	.type	bytes, %object
	.size	bytes, 7
bytes:
	.ascii	"\011\310\001M\000\377\015"
